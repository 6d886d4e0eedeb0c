#include "kit/comp/shadow_window.h"

namespace comp {

void ShadowWindow::Follow(HWND target) {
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
  SetWindowPos(self, target, rc.left - band.left, rc.top - band.top,
               rc.right - rc.left + band.left + band.right,
               rc.bottom - rc.top + band.top + band.bottom, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace comp
