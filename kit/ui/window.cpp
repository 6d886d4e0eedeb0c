#include "kit/ui/window.h"

// clang-format off
#include <windows.h>
#include <windowsx.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <algorithm>

#include "kit/core/hit_test.h"
#include "kit/core/values.h"
#include "kit/ui/button.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/render.h"
#include "kit/ui/rich_edit.h"

namespace ui {
namespace {

// Private: a deferred repaint of a layered window.
constexpr UINT kMsgLayeredPaint = WM_APP + 0x3A1;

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

// A 32-bit top-down DIB the control tree is painted into.
class PaintBuffer {
 public:
  PaintBuffer(HDC ref, int cx, int cy) : cx_(cx), cy_(cy) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(ref);
    bitmap_ = CreateDIBSection(ref, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~PaintBuffer() {
    if (dc_ && old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;
  bool Valid() const { return dc_ && bitmap_ && bits_; }
  HDC Dc() const { return dc_; }
  // Wraps the pixels (premultiplied alpha, as UpdateLayeredWindow wants).
  std::unique_ptr<Gdiplus::Bitmap> Surface() {
    return std::make_unique<Gdiplus::Bitmap>(cx_, cy_, cx_ * 4, PixelFormat32bppPARGB,
                                             static_cast<BYTE*>(bits_));
  }

 private:
  int cx_, cy_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

Window::Window()
    : shadow_image_(L"file='../public/bk/bk_shadow.png' corner='30,30,30,30'"),
      shadow_band_(14, 14, 14, 14) {}

Window::~Window() {
  Box* root = root_;
  root_ = nullptr;
  focus_ = hot_ = pushed_ = nullptr;
  delete root;
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
}

bool Window::RegisterWindowClass() {
  std::wstring name = GetWindowClassName();
  WNDCLASSEXW wc = {};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, name.c_str(), &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &Window::WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The program's first icon group (resource 1), which the shell shows too;
  // none when the program has no such icon.
  wc.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0;
}

HWND Window::Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style, bool layered,
                    const UiRect& rc) {
  if (hwnd_ || !RegisterWindowClass()) return nullptr;
  if (layered) ex_style |= WS_EX_LAYERED;
  std::wstring class_name = GetWindowClassName();
  creating_ = true;
  in_create_ = true;
  HWND hwnd = CreateWindowExW(ex_style, class_name.c_str(), name ? name : L"", style, rc.left,
                              rc.top, rc.GetWidth(), rc.GetHeight(), parent, nullptr,
                              GetModuleHandleW(nullptr), this);
  in_create_ = false;
  if (hwnd && hwnd_ == hwnd) {
    // The kit draws its own frame: drop the system caption.
    LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, s & ~static_cast<LONG_PTR>(WS_CAPTION));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    OnCreated();
  }
  creating_ = false;
  // A message box inside creation lets the window be closed meanwhile.
  if (!hwnd || hwnd_ != hwnd || !IsWindow(hwnd)) return nullptr;
  return hwnd;
}

void Window::Close(UINT ret) {
  if (hwnd_ && IsWindow(hwnd_)) PostMessageW(hwnd_, WM_CLOSE, ret, 0);
}

void Window::CenterWindow() {
  if (!hwnd_) return;
  // Once maximised or minimised, the restored position is what moves.
  const bool placed = !in_create_ && (IsZoomed(hwnd_) || IsIconic(hwnd_));
  WINDOWPLACEMENT wp = {sizeof(wp)};
  GetWindowPlacement(hwnd_, &wp);
  RECT rc = wp.rcNormalPosition;
  if (!placed) GetWindowRect(hwnd_, &rc);
  RECT area;
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  MONITORINFO mi = {sizeof(mi)};
  HMONITOR monitor = MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST);
  GetMonitorInfoW(monitor, &mi);
  area = mi.rcWork;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  int x = area.left + (area.right - area.left - cx) / 2;
  int y = area.top + (area.bottom - area.top - cy) / 2;
  // Keep the window on the monitor's work area.
  x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - cx));
  y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - cy));
  if (placed) {
    wp.rcNormalPosition = {x, y, x + cx, y + cy};
    SetWindowPlacement(hwnd_, &wp);
  } else {
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Window::ShowWindow(bool show, bool take_focus) {
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, show ? (take_focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void Window::SetText(const std::wstring& text) {
  if (hwnd_) SetWindowTextW(hwnd_, text.c_str());
}

Control* Window::FindControl(const std::wstring& name) const {
  return root_ ? root_->FindSubControl(name) : nullptr;
}

Control* Window::FindControlAt(UiPoint point) const {
  return root_ ? root_->FindControlAt(point) : nullptr;
}

void Window::SetFocusControl(Control* control) {
  if (control == focus_) return;
  Control* old = focus_;
  focus_ = control;
  if (old) {
    EventArgs e;
    e.type = kEventKillFocus;
    e.sender = old;
    old->HandleEvent(e);
  }
  if (focus_ && focus_ == control) {
    if (hwnd_ && GetFocus() != hwnd_) ::SetFocus(hwnd_);
    EventArgs e;
    e.type = kEventSetFocus;
    e.sender = control;
    control->HandleEvent(e);
  }
}

void Window::ForgetControl(Control* control) {
  if (focus_ == control) focus_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
  if (pushed_ == control) pushed_ = nullptr;
  if (hwnd_ && timers_.erase(control)) KillTimer(hwnd_, reinterpret_cast<UINT_PTR>(control));
}

void Window::SetInitSize(int cx, int cy) {
  init_size_ = {cx, cy};
  if (!hwnd_ || cx <= 0 || cy <= 0) return;
  UiRect inset = ShadowInset();
  cx = SaturatingAdd(SaturatingAdd(cx, inset.left), inset.right);
  cy = SaturatingAdd(SaturatingAdd(cy, inset.top), inset.bottom);
  if (!in_create_ && (IsZoomed(hwnd_) || IsIconic(hwnd_))) {
    WINDOWPLACEMENT wp = {sizeof(wp)};
    GetWindowPlacement(hwnd_, &wp);
    wp.rcNormalPosition.right = wp.rcNormalPosition.left + cx;
    wp.rcNormalPosition.bottom = wp.rcNormalPosition.top + cy;
    SetWindowPlacement(hwnd_, &wp);
  } else {
    SetWindowPos(hwnd_, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool Window::IsLayered() const {
  return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED);
}

void Window::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"size") {
    init_size_ = ParsePair(value);  // applied once all attributes are known
  } else if (name == L"caption") {
    SetCaptionRect(ParseRect(value));
  } else if (name == L"sizebox") {
    SetSizeBox(ParseRect(value));
  } else if (name == L"mininfo") {
    UiSize s = ParsePair(value);
    SetMinInfo(s.cx, s.cy);
  } else if (name == L"shadowattached") {
    SetShadowAttached(ParseBool(value));
  } else if (name == L"text") {
    SetText(value);
  }
}

void Window::AddMessageFilter(IUIMessageFilter* filter) {
  if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) {
    filters_.push_back(filter);
  }
}

void Window::RemoveMessageFilter(IUIMessageFilter* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

void Window::Invalidate(const UiRect& rc) {
  if (!hwnd_) return;
  if (IsLayered()) {
    if (!layered_paint_pending_) {
      layered_paint_pending_ = true;
      PostMessageW(hwnd_, kMsgLayeredPaint, 0, 0);
    }
    return;
  }
  RECT r = {rc.left, rc.top, rc.right, rc.bottom};
  InvalidateRect(hwnd_, &r, FALSE);
}

void Window::Relayout() {
  needs_layout_ = false;
  if (!root_ || !hwnd_) return;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  UiRect inset = ShadowInset();
  root_->SetPos(UiRect(SaturatingAdd(rc.left, inset.left), SaturatingAdd(rc.top, inset.top),
                       SaturatingSub(rc.right, inset.right),
                       SaturatingSub(rc.bottom, inset.bottom)));
}

void Window::AttachRoot(Box* root) {
  delete root_;
  root_ = root;
  if (root_) {
    root_->SetWindow(this, nullptr, false);
    root_->Init();
  }
  needs_layout_ = true;
}

uint32_t Window::GetColor(const std::wstring& name) const {
  auto it = local_.colors.find(name);
  if (it != local_.colors.end()) return it->second;
  return GlobalManager::GetTextColor(name);
}

void Window::SetControlTimer(Control* control, int interval_ms, std::function<void()> tick) {
  if (!hwnd_ || !control || !tick) return;
  timers_[control] = std::move(tick);
  SetTimer(hwnd_, reinterpret_cast<UINT_PTR>(control), static_cast<UINT>(interval_ms), nullptr);
}

void Window::KillControlTimer(Control* control) {
  if (timers_.erase(control) && hwnd_) KillTimer(hwnd_, reinterpret_cast<UINT_PTR>(control));
}

UiRect Window::ShadowInset() const { return shadow_attached_ ? shadow_band_ : UiRect(); }

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* self = nullptr;
  // Only the window's own creation binds its object: another program can
  // send WM_NCCREATE later, and the system copies its CREATESTRUCT over.
  if (msg == WM_NCCREATE && GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 0) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    self = static_cast<Window*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
  // A handler that destroys its own window (DestroyWindow inside it, or the
  // default handling of WM_CLOSE) goes on using the object when the nested
  // messages return: the final message waits for the outermost one.
  ++self->messages_in_progress_;
  LRESULT r = self->HandleMessage(msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->final_message_due_ = true;
  }
  if (--self->messages_in_progress_ == 0 && self->final_message_due_) {
    self->final_message_due_ = false;
    self->OnFinalMessage(hwnd);
  }
  return r;
}

LRESULT Window::CallDefault(UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, msg, wparam, lparam);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  std::vector<IUIMessageFilter*> filters = filters_;
  for (IUIMessageFilter* f : filters) {
    bool handled = false;
    LRESULT r = f->MessageHandler(msg, wparam, lparam, handled);
    if (handled) return r;
  }
  bool handled = false;
  LRESULT r = KitHandleMessage(msg, wparam, lparam, handled);
  if (handled) return r;
  return CallDefault(msg, wparam, lparam);
}

void Window::OnFinalMessage(HWND hwnd) { (void)hwnd; }

LRESULT Window::KitHandleMessage(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  handled = true;
  switch (msg) {
    case WM_NCCALCSIZE:
      // The whole window is client area; the kit paints everything.
      if (wparam) return 0;
      break;
    case WM_NCACTIVATE:
      return IsIconic(hwnd_) ? CallDefault(msg, wparam, lparam) : TRUE;
    case WM_NCPAINT:
      return 0;
    case WM_NCHITTEST: {
      POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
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
      } else if (dynamic_cast<Button*>(under) || dynamic_cast<RichEdit*>(under)) {
        in.under = ControlUnder::kButtonOrEdit;
      } else {
        in.under = ControlUnder::kPlain;
      }
      return ToHitCode(HitTestWindow(in));
    }
    case WM_GETMINMAXINFO: {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lparam);
      MONITORINFO mi = {sizeof(mi)};
      if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &mi)) {
        mmi->ptMaxPosition.x = mi.rcWork.left - mi.rcMonitor.left;
        mmi->ptMaxPosition.y = mi.rcWork.top - mi.rcMonitor.top;
        mmi->ptMaxSize.x = mi.rcWork.right - mi.rcWork.left;
        mmi->ptMaxSize.y = mi.rcWork.bottom - mi.rcWork.top;
      }
      if (min_info_.cx > 0) mmi->ptMinTrackSize.x = min_info_.cx;
      if (min_info_.cy > 0) mmi->ptMinTrackSize.y = min_info_.cy;
      return 0;
    }
    case WM_SIZE:
      needs_layout_ = true;
      if (IsLayered()) {
        Invalidate(UiRect());
      } else {
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      handled = false;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd_, &ps);
      EndPaint(hwnd_, &ps);
      PaintAll();
      return 0;
    }
    case kMsgLayeredPaint:
      layered_paint_pending_ = false;
      PaintAll();
      return 0;
    case WM_TIMER: {
      auto* control = reinterpret_cast<Control*>(wparam);
      auto it = timers_.find(control);
      if (it == timers_.end()) {
        handled = false;
        return 0;
      }
      std::function<void()> tick = it->second;
      tick();
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      RouteMouse(msg, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      handled = false;
      return 0;
    case WM_MOUSELEAVE:
      mouse_tracking_ = false;
      SetHot(nullptr, {});
      handled = false;
      return 0;
    case WM_CAPTURECHANGED:
      if (pushed_ && reinterpret_cast<HWND>(lparam) != hwnd_) {
        // Capture lost (another window took it): the press is over.
        Control* pushed = pushed_;
        pushed_ = nullptr;
        EventArgs e;
        e.type = kEventMouseLeave;
        e.sender = pushed;
        pushed->HandleEvent(e);
      }
      handled = false;
      return 0;
    case WM_KILLFOCUS:
      handled = false;
      return 0;
    default:
      break;
  }
  handled = false;
  return 0;
}

void Window::SetHot(Control* control, UiPoint point) {
  if (control == hot_) return;
  Control* old = hot_;
  hot_ = control;
  if (old) {
    EventArgs e;
    e.type = kEventMouseLeave;
    e.sender = old;
    e.mouse = point;
    old->HandleEvent(e);
  }
  if (hot_) {
    EventArgs e;
    e.type = kEventMouseEnter;
    e.sender = hot_;
    e.mouse = point;
    hot_->HandleEvent(e);
  }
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
      if (Control* target = pushed_ ? pushed_ : under) {
        EventArgs e;
        e.type = kEventMouseMove;
        e.sender = target;
        e.mouse = point;
        target->HandleEvent(e);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetHot(under, point);
      if (!under) break;
      pushed_ = under;
      SetCapture(hwnd_);
      if (under->IsFocusable()) SetFocusControl(under);
      EventArgs e;
      e.type = kEventMouseButtonDown;
      e.sender = under;
      e.mouse = point;
      under->HandleEvent(e);
      break;
    }
    case WM_LBUTTONUP: {
      Control* pushed = pushed_;
      pushed_ = nullptr;
      if (GetCapture() == hwnd_) ReleaseCapture();
      if (!pushed) break;
      EventArgs e;
      e.type = kEventMouseButtonUp;
      e.sender = pushed;
      e.mouse = point;
      pushed->HandleEvent(e);  // a click may close and delete the window
      if (alive.expired() || !hwnd_) return;
      if (pushed != FindControlAt(point)) SetHot(FindControlAt(point), point);
      break;
    }
    default:
      break;
  }
}

void Window::PaintAll() {
  if (!hwnd_) return;
  if (needs_layout_) Relayout();
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (cx <= 0 || cy <= 0) return;
  HDC screen = GetDC(hwnd_);
  {
    PaintBuffer buffer(screen, cx, cy);
    if (buffer.Valid()) {
      {
        std::unique_ptr<Gdiplus::Bitmap> surface = buffer.Surface();
        Gdiplus::Graphics g(surface.get());
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        Render render(&g, resource_path_);
        if (shadow_attached_ && !shadow_image_.empty()) {
          render.DrawImage(UiRect(0, 0, cx, cy), shadow_image_);
        }
        if (root_) root_->Paint(render, UiRect(0, 0, cx, cy));
      }
      if (IsLayered()) {
        RECT wr;
        GetWindowRect(hwnd_, &wr);
        POINT dst = {wr.left, wr.top};
        SIZE size = {cx, cy};
        POINT src = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(hwnd_, screen, &dst, &size, buffer.Dc(), &src, 0, &blend, ULW_ALPHA);
      } else {
        BitBlt(screen, 0, 0, cx, cy, buffer.Dc(), 0, 0, SRCCOPY);
      }
    }
  }
  ReleaseDC(hwnd_, screen);
}

}  // namespace ui
