// A pointer written on the UI thread and used on engine threads. Set() waits
// until no engine thread is inside a call through the old pointer, so a
// receiver that detached itself can be destroyed right afterwards.
#pragma once

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace comp {

template <typename T>
class DelegateSlot {
 public:
  void Set(T* value) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    value_ = value;
  }

  // Runs f(T*) with the current pointer (nullptr when none) held stable.
  // f must not call Set() and must not wait for the thread that does.
  template <typename F>
  auto With(F&& f) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return f(value_);
  }

  // The pointer as it is now; only for the thread that writes it.
  T* Get() const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    return value_;
  }

 private:
  mutable std::shared_mutex mutex_;
  T* value_ = nullptr;
};

// A hook set on the UI thread and called on engine threads, guarded as the
// delegate is: Set() waits until no call through the old callback is under
// way, so a replaced or cleared hook never runs afterwards.
template <typename Signature>
class HookSlot;

template <typename R, typename... Args>
class HookSlot<R(Args...)> {
 public:
  using Callback = std::function<R(Args...)>;

  void Set(Callback callback) {
    Callback old;
    {
      std::unique_lock<std::shared_mutex> lock(mutex_);
      old = std::move(callback_);
      callback_ = std::move(callback);
    }
    // `old` is destroyed outside the lock.
  }

  // The callback's answer; R() (false, nothing) when none is set.
  template <typename... A>
  R Call(A&&... args) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    if (!callback_) return R();
    return callback_(std::forward<A>(args)...);
  }

 private:
  mutable std::shared_mutex mutex_;
  Callback callback_;
};

// A value copied under a lock: engine threads read a copy while the UI
// thread replaces it (a reference-counted pointer cannot be copied safely
// while another thread drops the last reference to it).
template <typename T>
class LockedCopy {
 public:
  void Set(T value) {
    T old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      old = std::move(value_);
      value_ = std::move(value);
    }
    // `old` is released outside the lock.
  }
  T Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace comp
