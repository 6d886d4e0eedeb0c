// A non-owning reference to a kit window that goes empty once the window
// object is gone (kit windows delete themselves after destruction).
#pragma once

#include <windows.h>

#include "kit/base/weak_callback.h"

namespace client {

template <typename T>
class WeakWindow {
 public:
  WeakWindow() = default;
  explicit WeakWindow(T* window) : window_(window), flag_(window->GetWeakFlag()) {}

  // The window while its object lives and its system window exists.
  T* get() const {
    if (!window_ || flag_.expired()) return nullptr;
    HWND hwnd = window_->GetHWND();
    return hwnd && IsWindow(hwnd) ? window_ : nullptr;
  }

 private:
  T* window_ = nullptr;
  base::WeakFlag flag_;
};

}  // namespace client
