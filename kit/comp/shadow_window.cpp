#include "kit/comp/shadow_window.h"

namespace comp {
namespace {

// Private: put the companion back behind its window.
constexpr UINT kMsgRefollow = WM_APP + 0x3A2;

}  // namespace

void ShadowWindow::Follow(HWND target) {
  target_ = target;
  HWND self = GetHWND();
  if (!self) return;
  if (!IsWindow(target) || !IsWindowVisible(target) || IsIconic(target)) {
    if (IsWindowVisible(self)) {
      SetWindowPos(self, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
  RECT rc;
  GetWindowRect(target, &rc);
  ui::UiRect band = ShadowInset();
  // No owner z-order: moving the companion must not move the windows of its
  // owner (among them its own window).
  SetWindowPos(self, target, rc.left - band.left, rc.top - band.top,
               rc.right - rc.left + band.left + band.right,
               rc.bottom - rc.top + band.top + band.bottom,
               SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

HWND ShadowWindow::GetMessageOwner() const { return IsWindowVisible(target_) ? target_ : nullptr; }

LRESULT ShadowWindow::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kMsgRefollow) {
    refollow_pending_ = false;
    if (target_ && GetWindow(target_, GW_HWNDNEXT) != GetHWND()) Follow(target_);
    return 0;
  }
  LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
  // Something restacked the companion without its window knowing (the
  // system, its own layered repaint): go back behind the window once the
  // current change is over.
  HWND self = GetHWND();
  if (self && target_ && !refollow_pending_ && IsWindowVisible(self) &&
      GetWindow(target_, GW_HWNDNEXT) != self) {
    refollow_pending_ = PostMessageW(self, kMsgRefollow, 0, 0) != FALSE;
  }
  return r;
}

}  // namespace comp
