#include "kit/comp/shadow_wnd_base.h"

#include "kit/comp/shadow_window.h"

namespace comp {

ShadowWndBase::ShadowWndBase() = default;

ShadowWndBase::~ShadowWndBase() {
  // The companion deletes itself once destroyed; normally that happened in
  // WM_DESTROY already.
  if (shadow_ && shadow_->GetHWND()) DestroyWindow(shadow_->GetHWND());
}

HWND ShadowWndBase::Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style,
                           bool layered, const ui::UiRect& rc) {
  (void)layered;  // never layered: child windows (the browser) must show
  return WindowImplBase::Create(parent, name, style, ex_style, false, rc);
}

void ShadowWndBase::OnCreated() {
  auto* shadow = new ShadowWindow(hwnd_);
  // Owned by nobody: an owned window always lies above its owner, and the
  // system restacks owned windows with their owner.
  HWND created = shadow->Create(nullptr, L"", WS_POPUP | WS_DISABLED,
                                WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, true);
  if (!created) {
    delete shadow;  // its description is missing; the kit has reported it
    return;
  }
  if (!hwnd_) {
    DestroyWindow(created);  // this window was closed while the companion was made
    return;
  }
  shadow_ = shadow;
  shadow_->Follow();
}

HWND ShadowWndBase::GetShadowHWND() const { return shadow_ ? shadow_->GetHWND() : nullptr; }

LRESULT ShadowWndBase::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_ACTIVATE:
    case WM_PAINT:
    case WM_SHOWWINDOW:
    case WM_SIZE: {
      LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
      if (shadow_ && hwnd_) {
        shadow_->Follow();
        shadow_->FollowSoon();  // this change may not be over yet
      }
      return r;
    }
    case WM_DESTROY:
      if (shadow_) {
        HWND shadow = shadow_->GetHWND();
        shadow_ = nullptr;
        if (shadow) DestroyWindow(shadow);
      }
      break;
    default:
      break;
  }
  LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
  // The system restacks windows on its own occasions (mouse input under
  // Wine, for one) without telling us: the companion goes back afterwards.
  if (shadow_ && hwnd_) shadow_->CheckPlace();
  return r;
}

}  // namespace comp
