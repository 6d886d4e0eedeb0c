// Input routing of a kit window: the mouse to the control under it (or the
// pressed one), hot tracking, capture and the focus control.
#include <windows.h>
#include <windowsx.h>

#include "kit/core/message_rules.h"
#include "kit/ui/window.h"

namespace ui {
namespace {

// Delivers one event about `target` to it.
void Notify(Control* target, EventType type, UiPoint mouse = UiPoint()) {
  EventArgs e;
  e.type = type;
  e.sender = target;
  e.mouse = mouse;
  target->HandleEvent(e);
}

}  // namespace

void Window::SetFocusControl(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  if (old) Notify(old, kEventKillFocus);
  if (focus_ && focus_ == control) {
    if (hwnd_ && GetFocus() != hwnd_) ::SetFocus(hwnd_);
    Notify(control, kEventSetFocus);
  }
}

void Window::ForgetControl(Control* control) {
  if (focus_ == control) focus_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
  if (pushed_ == control) pushed_ = nullptr;
  if (hwnd_ && timers_.erase(control)) KillTimer(hwnd_, reinterpret_cast<UINT_PTR>(control));
}

bool Window::InputMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  (void)wparam;
  *result = 0;
  // A hidden window gets no input from the player: a click posted to it by
  // another program (the hidden start window's close button), or a system
  // command that would show it, is dropped. Also when sent.
  if (IsInputMessage(msg) && !IsWindowVisible(hwnd_)) return true;
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      RouteMouse(msg, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      break;
    case WM_MOUSELEAVE:
      mouse_tracking_ = false;
      SetHot(nullptr, {});
      break;
    case WM_CAPTURECHANGED:
      if (pushed_ && reinterpret_cast<HWND>(lparam) != hwnd_) {
        // Capture lost (another window took it): the press is over.
        Control* pushed = pushed_;
        pushed_ = nullptr;
        Notify(pushed, kEventMouseLeave);
      }
      break;
    default:
      break;
  }
  return false;  // the default handling follows
}

void Window::SetHot(Control* control, UiPoint point) {
  if (control == hot_) return;
  Control* old = hot_;
  hot_ = control;
  if (old) Notify(old, kEventMouseLeave, point);
  if (hot_) Notify(hot_, kEventMouseEnter, point);
}

void Window::RouteMouse(UINT msg, UiPoint point) {
  if (!mouse_tracking_) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd_, 0};
    mouse_tracking_ = TrackMouseEvent(&tme) != FALSE;
  }
  Control* under = FindControlAt(point);
  if (under && !under->IsEnabled()) under = nullptr;
  base::WeakFlag alive = GetWeakFlag();
  switch (msg) {
    case WM_MOUSEMOVE: {
      // While a button is pressed it stays the hot control.
      if (!pushed_) SetHot(under, point);
      if (Control* target = pushed_ ? pushed_ : under) Notify(target, kEventMouseMove, point);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetHot(under, point);
      if (!under) break;
      pushed_ = under;
      SetCapture(hwnd_);
      if (under->IsFocusable()) SetFocusControl(under);
      Notify(under, kEventMouseButtonDown, point);
      break;
    }
    case WM_LBUTTONUP: {
      Control* pushed = pushed_;
      pushed_ = nullptr;
      if (GetCapture() == hwnd_) ReleaseCapture();
      if (!pushed) break;
      Notify(pushed, kEventMouseButtonUp, point);  // a click may close and delete the window
      if (alive.expired() || !hwnd_) return;
      if (pushed != FindControlAt(point)) SetHot(FindControlAt(point), point);
      break;
    }
    default:
      break;
  }
}

}  // namespace ui
