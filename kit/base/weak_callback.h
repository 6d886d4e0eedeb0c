// Callbacks bound weakly to an object: once the object is destroyed, calling
// them does nothing (and returns a default value). Engine threads hold and
// copy such callbacks, so the liveness check is thread-safe. The check only
// protects a call made on the owner's own thread (where the object is also
// destroyed): other threads hand the callback to it with PostTask.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

// The liveness token of one object; expired once the object is gone.
using WeakFlag = std::weak_ptr<void>;

template <typename F>
class WeakCallback {
 public:
  WeakCallback(WeakFlag flag, F f) : flag_(std::move(flag)), f_(std::move(f)) {}

  template <typename... Args>
  auto operator()(Args&&... args) const -> std::invoke_result_t<const F&, Args...> {
    using R = std::invoke_result_t<const F&, Args...>;
    // The token is held during the call: the flag itself cannot go away
    // underneath a caller on another thread.
    std::shared_ptr<void> alive = flag_.lock();
    if (!alive) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R();
      }
    }
    return f_(std::forward<Args>(args)...);
  }

  bool Expired() const { return flag_.expired(); }

 private:
  WeakFlag flag_;
  F f_;
};

class SupportWeakCallback {
 public:
  SupportWeakCallback() : flag_(std::make_shared<char>(0)) {}
  SupportWeakCallback(const SupportWeakCallback&) : flag_(std::make_shared<char>(0)) {}
  SupportWeakCallback& operator=(const SupportWeakCallback&) { return *this; }
  virtual ~SupportWeakCallback() = default;

  template <typename F>
  WeakCallback<std::decay_t<F>> ToWeakCallback(F&& f) const {
    return WeakCallback<std::decay_t<F>>(GetWeakFlag(), std::forward<F>(f));
  }

  WeakFlag GetWeakFlag() const { return flag_; }

 protected:
  // Expires every callback made so far; a derived destructor may call it first
  // so that no callback runs while the derived part is being torn down.
  void InvalidateWeakCallbacks() { flag_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<char> flag_;
};

}  // namespace base
