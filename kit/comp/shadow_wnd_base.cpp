#include "kit/comp/shadow_wnd_base.h"

#include "kit/comp/shadow_window.h"

namespace comp {
namespace {

// Private: place the companion again once the current window change is over
// (a restacking in progress may still move this window after our handler).
constexpr UINT kMsgPlaceShadow = WM_APP + 0x3A3;

}  // namespace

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
  PlaceShadow();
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
      if (!place_pending_ && hwnd_) {
        place_pending_ = PostMessageW(hwnd_, kMsgPlaceShadow, 0, 0) != FALSE;
      }
      return r;
    }
    case kMsgPlaceShadow:
      place_pending_ = false;
      PlaceShadow();
      return 0;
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
  // Wine, for one) without telling us: put the companion back afterwards.
  HWND shadow = GetShadowHWND();
  if (shadow && hwnd_ && !place_pending_ && IsWindowVisible(shadow) &&
      GetWindow(hwnd_, GW_HWNDNEXT) != shadow) {
    place_pending_ = PostMessageW(hwnd_, kMsgPlaceShadow, 0, 0) != FALSE;
  }
  return r;
}

}  // namespace comp
