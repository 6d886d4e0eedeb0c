// A pointer written on the UI thread and used on engine threads. Set() waits
// until no engine thread is inside a call through the old pointer, so a
// receiver that detached itself can be destroyed right afterwards.
#pragma once

#include <mutex>
#include <shared_mutex>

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
