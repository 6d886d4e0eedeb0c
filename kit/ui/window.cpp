// Creation and placement of a kit window, its control tree and properties,
// and the message dispatch to the kit's parts: frame (window_frame.cpp),
// painting (window_paint.cpp) and input (window_input.cpp).
#include "kit/ui/window.h"

#include <windows.h>

#include <algorithm>

#include "kit/core/values.h"
#include "kit/ui/global_manager.h"

namespace ui {

Window::Window() : shadow_band_(14, 14, 14, 14) {}

Window::~Window() {
  Box* root = root_;
  // The members are cleared before the tree is deleted, so a control that calls back into the
  // window while being destroyed finds no root and no focus, hot or pushed control.
  root_ = nullptr;
  focus_ = hot_ = pushed_ = nullptr;
  delete root;
  if (hwnd_ && IsWindow(hwnd_)) {
    // Unbinding first sends the messages of DestroyWindow to the default handling, not to an
    // object that is half destroyed. OnFinalMessage is therefore not called on this path. A window
    // destroyed earlier has already cleared hwnd_.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
}

bool Window::RegisterWindowClass() {
  std::wstring name = GetWindowClassName();
  WNDCLASSEXW wc = {};
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Windows with the same class name share one registration, so later ones stop here.
  if (GetClassInfoExW(instance, name.c_str(), &wc)) return true;
  wc.cbSize = sizeof(wc);
  // Without this style the system sends no double-click messages.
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

// An object holds one window at a time: a second call returns nullptr while hwnd_ is set.
// WM_NCDESTROY clears it again.
HWND Window::Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style, bool layered,
                    const UiRect& rc) {
  if (hwnd_ || !RegisterWindowClass()) return nullptr;
  if (layered) ex_style |= WS_EX_LAYERED;
  std::wstring class_name = GetWindowClassName();
  creating_ = true;
  // in_create_ covers just the system call below, while creating_ stays set until OnCreated has
  // returned. CenterWindow and SetInitSize read in_create_ and then place the window directly
  // instead of changing a restored position.
  in_create_ = true;
  // The last argument comes back as lpCreateParams in WM_NCCREATE, where WndProc binds the object.
  // hwnd_ is thus already set while the later creation messages run.
  HWND hwnd = CreateWindowExW(ex_style, class_name.c_str(), name ? name : L"", style, rc.left,
                              rc.top, rc.GetWidth(), rc.GetHeight(), parent, nullptr,
                              GetModuleHandleW(nullptr), this);
  in_create_ = false;
  // The handles differ when the window was destroyed during its own creation, because WM_NCDESTROY
  // resets hwnd_.
  if (hwnd && hwnd_ == hwnd) {
    // The kit draws its own frame: drop the system caption.
    LONG_PTR s = GetWindowLongPtrW(hwnd, GWL_STYLE);
    SetWindowLongPtrW(hwnd, GWL_STYLE, s & ~static_cast<LONG_PTR>(WS_CAPTION));
    // A changed style reaches the frame only after SWP_FRAMECHANGED makes the system recompute it;
    // the other flags keep size, position and order.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    OnCreated();
  }
  creating_ = false;
  // A message box inside creation lets the window be closed meanwhile.
  if (!hwnd || hwnd_ != hwnd || !IsWindow(hwnd)) return nullptr;
  return hwnd;
}

// Posted rather than sent, so the calling handler finishes before the window closes. `ret` travels
// as the WPARAM of WM_CLOSE.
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
  // A maximised or minimised window's current rectangle is not its normal size, so it is used only
  // for a window in its normal state.
  if (!placed) GetWindowRect(hwnd_, &rc);
  RECT area;
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  MONITORINFO mi = {sizeof(mi)};
  HMONITOR monitor = MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST);
  GetMonitorInfoW(monitor, &mi);
  area = mi.rcWork;
  // Centres over the owner if that is visible; a minimised owner has no useful rectangle, so the
  // work area stays in use.
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // A window 800 wide in an area of 0..1920 starts at (1920 - 800) / 2 = 560.
  int x = area.left + (area.right - area.left - cx) / 2;
  int y = area.top + (area.bottom - area.top - cy) / 2;
  // Keep the window on the monitor's work area.
  x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - cx));
  // The upper limit is applied first and the lower one last, so a window larger than the work area
  // keeps its top left corner visible. Width 2000 on 0..1920 gives -80, then 0.
  y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - cy));
  if (placed) {
    wp.rcNormalPosition = {x, y, x + cx, y + cy};
    SetWindowPlacement(hwnd_, &wp);
  } else {
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Showing with focus uses SW_SHOWNORMAL, which also restores a minimised or maximised window.
// Without focus the active window stays active.
void Window::ShowWindow(bool show, bool take_focus) {
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, show ? (take_focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Text set before the window exists is dropped, not kept for later.
void Window::SetText(const std::wstring& text) {
  if (hwnd_) SetWindowTextW(hwnd_, text.c_str());
}

Control* Window::FindControl(const std::wstring& name) const {
  return root_ ? root_->FindSubControl(name) : nullptr;
}

Control* Window::FindControlAt(UiPoint point) const {
  return root_ ? root_->FindControlAt(point) : nullptr;
}

// The size is that of the content. init_size_ keeps it without the shadow, and it is merely stored
// while there is no window or a side is not positive.
void Window::SetInitSize(int cx, int cy) {
  init_size_ = {cx, cy};
  if (!hwnd_ || cx <= 0 || cy <= 0) return;
  UiRect inset = ShadowInset();
  // An attached shadow lies inside the window, so it is added on both sides: 400x300 with the band
  // of 14 becomes 428x328.
  cx = SaturatingAdd(SaturatingAdd(cx, inset.left), inset.right);
  cy = SaturatingAdd(SaturatingAdd(cy, inset.top), inset.bottom);
  if (!in_create_ && (IsZoomed(hwnd_) || IsIconic(hwnd_))) {
    WINDOWPLACEMENT wp = {sizeof(wp)};
    GetWindowPlacement(hwnd_, &wp);
    // Only the restored rectangle changes, so the window stays maximised or minimised and takes
    // the new size when restored.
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

// Unknown names are ignored. "size" cannot be applied at once because a later "shadowattached"
// changes the inset that SetInitSize adds.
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
  } else if (name == L"shadowimage") {
    shadow_image_ = value;
  } else if (name == L"text") {
    SetText(value);
  }
}

// Null and repeated filters are ignored, so one removal undoes any number of additions. Filters
// are asked in the order they were added, and the window does not own them.
void Window::AddMessageFilter(IUIMessageFilter* filter) {
  if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) {
    filters_.push_back(filter);
  }
}

void Window::RemoveMessageFilter(IUIMessageFilter* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

void Window::Relayout() {
  // Cleared before the layout runs, so a request made while controls are being placed is not lost.
  needs_layout_ = false;
  if (!root_ || !hwnd_) return;
  RECT rc;
  GetClientRect(hwnd_, &rc);
  UiRect inset = ShadowInset();
  // The root gets the client area without the shadow: a client of 428x328 with the band of 14
  // gives 14,14 to 414,314.
  root_->SetPos(UiRect(SaturatingAdd(rc.left, inset.left), SaturatingAdd(rc.top, inset.top),
                       SaturatingSub(rc.right, inset.right),
                       SaturatingSub(rc.bottom, inset.bottom)));
}

// Takes ownership of `root` and deletes the tree it replaces. Layout is only marked as due here,
// not done.
void Window::AttachRoot(Box* root) {
  delete root_;
  root_ = root;
  if (root_) {
    root_->SetWindow(this, nullptr, false);
    // SetWindow initialises a control only when it has a parent, and the root has none, so it is
    // initialised explicitly once the window is set.
    root_->Init();
  }
  needs_layout_ = true;
}

// The window's own definitions hide global ones of the same name; a name unknown to both gives 0.
uint32_t Window::GetColor(const std::wstring& name) const {
  auto it = local_.colors.find(name);
  if (it != local_.colors.end()) return it->second;
  return GlobalManager::GetTextColor(name);
}

void Window::SetControlTimer(Control* control, int interval_ms, std::function<void()> tick) {
  if (!hwnd_ || !control || !tick) return;
  timers_[control] = std::move(tick);
  // The control's address is the timer id, so a control has at most one timer: a second call
  // replaces both callback and interval. The address serves as a key and is not dereferenced here
  // or in RunTimer.
  SetTimer(hwnd_, reinterpret_cast<UINT_PTR>(control), static_cast<UINT>(interval_ms), nullptr);
}

void Window::KillControlTimer(Control* control) {
  // The system timer is stopped only if the control had a callback registered, so repeated calls
  // do nothing.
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
    // Set before the message is handled, since CallDefault passes hwnd_ to the system.
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE has bound an object,
  // and others after it was unbound.
  if (!self) return DefWindowProcW(hwnd, msg, wparam, lparam);
  // A handler that destroys its own window (DestroyWindow inside it, or the
  // default handling of WM_CLOSE) goes on using the object when the nested
  // messages return: the final message waits for the outermost one.
  ++self->messages_in_progress_;
  LRESULT r = self->HandleMessage(msg, wparam, lparam);
  // Unbinding follows the handling, so handlers of this last message still see a valid hwnd_.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->final_message_due_ = true;
  }
  // For a WM_CLOSE that destroys the window the count is 1; the nested WM_NCDESTROY raises it to 2
  // and returns it to 1, so nothing happens yet. It reaches 0 when WM_CLOSE returns. No member is
  // touched after OnFinalMessage.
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
  // Iterates over a copy because a filter may add or remove filters while it runs. One removed
  // meanwhile is still called for this message and must live until it is done.
  std::vector<IUIMessageFilter*> filters = filters_;
  for (IUIMessageFilter* f : filters) {
    bool handled = false;
    LRESULT r = f->MessageHandler(msg, wparam, lparam, handled);
    // The first filter that claims the message ends the search: neither later filters, the kit nor
    // the default handling see it.
    if (handled) return r;
  }
  bool handled = false;
  LRESULT r = KitHandleMessage(msg, wparam, lparam, handled);
  if (handled) return r;
  return CallDefault(msg, wparam, lparam);
}

void Window::OnFinalMessage(HWND hwnd) { (void)hwnd; }

LRESULT Window::KitHandleMessage(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  // Each message belongs to one part; a part may act on a message and still
  // leave it to the default handling.
  LRESULT result = 0;
  // The chain stops at the first part that returns true. Timers come last and claim only ids that
  // RunTimer knows; any other WM_TIMER goes on to the default handling.
  handled = FrameMessage(msg, wparam, lparam, &result) ||
            PaintMessage(msg, wparam, lparam, &result) ||
            InputMessage(msg, wparam, lparam, &result) || (msg == WM_TIMER && RunTimer(wparam));
  return result;
}

bool Window::RunTimer(WPARAM id) {
  auto it = timers_.find(reinterpret_cast<Control*>(id));
  if (it == timers_.end()) return false;
  std::function<void()> tick = it->second;  // the tick may replace or kill its timer
  tick();
  return true;
}

}  // namespace ui
