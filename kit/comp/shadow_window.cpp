#include "kit/comp/shadow_window.h"

namespace comp {
namespace {

// Private: put the companion back behind its window.
constexpr UINT kMsgFollow = WM_APP + 0x3A2;

}  // namespace

void ShadowWindow::Follow() {
  HWND self = GetHWND();
  if (!self) return;
  if (!IsWindow(target_) || !IsWindowVisible(target_) || IsIconic(target_)) {
    if (IsWindowVisible(self)) {
      SetWindowPos(self, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
  RECT rc;
  GetWindowRect(target_, &rc);
  ui::UiRect band = ShadowInset();
  // No owner z-order: moving the companion must not move the windows of its
  // owner (among them its own window).
  SetWindowPos(self, target_, rc.left - band.left, rc.top - band.top,
               rc.right - rc.left + band.left + band.right,
               rc.bottom - rc.top + band.top + band.bottom,
               SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

void ShadowWindow::FollowSoon() {
  if (!follow_pending_ && GetHWND()) {
    follow_pending_ = PostMessageW(GetHWND(), kMsgFollow, 0, 0) != FALSE;
  }
}

void ShadowWindow::CheckPlace() {
  HWND self = GetHWND();
  if (self && target_ && IsWindowVisible(self) && GetWindow(target_, GW_HWNDNEXT) != self) {
    FollowSoon();
  }
}

HWND ShadowWindow::GetMessageOwner() const { return IsWindowVisible(target_) ? target_ : nullptr; }

LRESULT ShadowWindow::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kMsgFollow) {
    follow_pending_ = false;
    Follow();
    return 0;
  }
  LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
  // Something restacked the companion without its window knowing (the
  // system, its own layered repaint).
  CheckPlace();
  return r;
}

}  // namespace comp
