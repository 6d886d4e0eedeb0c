// The frame of a kit window: no system frame at all (the whole window is
// client area), the system's hit test answered from the drag area and the
// resize borders, and the maximised and minimum sizes.
#include <windows.h>
#include <windowsx.h>

#include "kit/core/hit_test.h"
#include "kit/ui/window.h"

namespace ui {
namespace {

LRESULT ToHitCode(HitArea area) {
  switch (area) {
    case HitArea::kCaption:
      return HTCAPTION;
    case HitArea::kLeft:
      return HTLEFT;
    case HitArea::kRight:
      return HTRIGHT;
    case HitArea::kTop:
      return HTTOP;
    case HitArea::kTopLeft:
      return HTTOPLEFT;
    case HitArea::kTopRight:
      return HTTOPRIGHT;
    case HitArea::kBottom:
      return HTBOTTOM;
    case HitArea::kBottomLeft:
      return HTBOTTOMLEFT;
    case HitArea::kBottomRight:
      return HTBOTTOMRIGHT;
    default:
      return HTCLIENT;
  }
}

}  // namespace

bool Window::FrameMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_NCCALCSIZE:
      return wparam != 0;  // the whole window is client area; the kit paints everything
    case WM_ACTIVATE:
      // The system makes a window the active one before it says so: a claim
      // by anyone else gets no default handling, which would take the focus.
      return LOWORD(wparam) != WA_INACTIVE && GetActiveWindow() != hwnd_;
    case WM_NCACTIVATE:
      *result = IsIconic(hwnd_) ? CallDefault(msg, wparam, lparam) : TRUE;
      return true;
    case WM_NCPAINT:
      return true;
    case WM_NCHITTEST:
      *result = HitTest({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return true;
    case WM_GETMINMAXINFO:
      FillMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
      return true;
    default:
      return false;
  }
}

LRESULT Window::HitTest(POINT screen_point) const {
  POINT pt = screen_point;
  ScreenToClient(hwnd_, &pt);
  RECT rc;
  GetClientRect(hwnd_, &rc);
  HitTestInput in;
  in.point = {pt.x, pt.y};
  in.client = {rc.right - rc.left, rc.bottom - rc.top};
  in.caption = caption_;
  in.size_box = size_box_;
  in.maximized = IsZoomed(hwnd_) != FALSE;
  Control* under = FindControlAt(in.point);
  if (!under) {
    in.under = ControlUnder::kNone;
  } else if (under->StopsCaptionDrag()) {
    in.under = ControlUnder::kButtonOrEdit;
  } else {
    in.under = ControlUnder::kPlain;
  }
  return ToHitCode(HitTestWindow(in));
}

void Window::FillMinMaxInfo(MINMAXINFO* mmi) const {
  MONITORINFO mi = {sizeof(mi)};
  if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &mi)) {
    // Maximised: the work area of the window's monitor, not the whole screen.
    mmi->ptMaxPosition.x = mi.rcWork.left - mi.rcMonitor.left;
    mmi->ptMaxPosition.y = mi.rcWork.top - mi.rcMonitor.top;
    mmi->ptMaxSize.x = mi.rcWork.right - mi.rcWork.left;
    mmi->ptMaxSize.y = mi.rcWork.bottom - mi.rcWork.top;
  }
  if (min_info_.cx > 0) mmi->ptMinTrackSize.x = min_info_.cx;
  if (min_info_.cy > 0) mmi->ptMinTrackSize.y = min_info_.cy;
}

}  // namespace ui
