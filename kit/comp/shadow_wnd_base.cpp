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
  HWND hwnd = WindowImplBase::Create(parent, name, style, ex_style, false, rc);
  if (!hwnd) return nullptr;
  auto* shadow = new ShadowWindow();
  // Not owned by this window (owned windows always lie above their owner),
  // but by the same owner, so it stays in this window's group.
  HWND created = shadow->Create(GetWindow(hwnd, GW_OWNER), L"", WS_POPUP | WS_DISABLED,
                                WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, true);
  if (!created) {
    delete shadow;  // its description is missing; the kit has reported it
    return hwnd;
  }
  shadow_ = shadow;
  PlaceShadow();
  return hwnd;
}

HWND ShadowWndBase::GetShadowHWND() const { return shadow_ ? shadow_->GetHWND() : nullptr; }

void ShadowWndBase::PlaceShadow() {
  if (shadow_ && hwnd_) shadow_->Follow(hwnd_);
}

LRESULT ShadowWndBase::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_ACTIVATE:
    case WM_PAINT:
    case WM_SHOWWINDOW:
    case WM_SIZE: {
      LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
      PlaceShadow();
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
  return WindowImplBase::HandleMessage(msg, wparam, lparam);
}

}  // namespace comp
