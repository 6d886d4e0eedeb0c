/*
 * Ties an engine browser window to a control: Init makes the handler and asks the engine for a
 * child window, and later changes of position, visibility, focus or host are passed on to it.
 * BrowserWindow gives null until that window exists, and the position and visibility steps then
 * change the control alone. The control is also a message filter on its host window, so the
 * registration has to move with the host and end before the control does.
 */
#include "client/browser/browser_process/cef_native_control.h"

#include <windows.h>

#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/records.h"
#include "kit/ui/window.h"

namespace comp {
namespace {

// Adds to the styles already set. With both bits the host's painting leaves out the area of the
// browser window, which would otherwise be drawn over.
void AddClipStyles(HWND window) {
  if (!window) return;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

}  // namespace

// The filter goes first, so that the window keeps no pointer to a control that is being destroyed.
CefNativeControl::~CefNativeControl() {
  if (ui::Window* window = GetWindow()) window->RemoveMessageFilter(this);
  ReleaseBrowser();
}

LRESULT CefNativeControl::MessageHandler(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)wparam, (void)lparam;
  if (msg == WM_DESTROY) ReleaseBrowser();
  // The message is only watched: the window still handles it, WM_DESTROY included.
  handled = false;
  return 0;
}

// A repeated call keeps the existing handler and bridge. The host window is set before
// CreateBrowser, which takes the parent from the handler.
void CefNativeControl::Init() {
  if (!browser_handler_) {
    HWND host = GetWindow() ? GetWindow()->GetHWND() : nullptr;
    AddClipStyles(host);
    CefManager* manager = CefManager::GetInstance();
    browser_handler_ = cef::New<BrowserHandler>(*manager, manager->IsOffScreenRendering());
    browser_handler_->SetHostWindow(host);
    browser_handler_->SetHandlerDelegate(this);
    CreateBrowser();
  }
  if (!bridge_) bridge_ = std::make_shared<CefJSBridge>();
  ui::Control::Init();
}

void CefNativeControl::CreateBrowser() {
  if (!browser_handler_ || browser_handler_->GetBrowser()) return;
  cef::Exports& api = cef::Api();
  if (!api.browser_host_create_browser) return;  // no engine in this process
  const ui::UiRect rc = GetPos();
  const auto info = cef::WindowInfo::Child(browser_handler_->GetHostWindow(), rc.left, rc.top,
                                           rc.GetWidth(), rc.GetHeight());
  const cef_browser_settings_t settings = cef::DefaultBrowserSettings();
  cef::String no_address;
  // The engine takes over the references it is given.
  api.browser_host_create_browser(info.get(), browser_handler_->ShareClient(), no_address.get(),
                                  &settings, api.request_context_get_global_context());
}

cef_window_handle_t CefNativeControl::BrowserWindow() const {
  if (!browser_handler_) return nullptr;
  auto host = browser_handler_->GetBrowserHost();
  return host ? host->get_window_handle(host.get()) : nullptr;
}

// The base call comes last: until then GetWindow still returns the old window, whose filter must
// be removed. An existing browser window is moved to the new host, not created again.
void CefNativeControl::SetWindow(ui::Window* window, ui::Box* parent, bool init) {
  if (window != GetWindow()) {
    if (GetWindow()) GetWindow()->RemoveMessageFilter(this);
    if (window) window->AddMessageFilter(this);
  }
  HWND hwnd = window ? window->GetHWND() : nullptr;
  if (browser_handler_) browser_handler_->SetHostWindow(hwnd);
  if (HWND browser = BrowserWindow()) SetParent(browser, hwnd);
  AddClipStyles(hwnd);
  ui::Control::SetWindow(window, parent, init);
}

void CefNativeControl::SetPos(ui::UiRect rc) {
  ui::Control::SetPos(rc);
  HWND browser = BrowserWindow();
  if (!browser) return;
  // Read back after the base call, so the window follows the position the control really took.
  const ui::UiRect pos = GetPos();
  // A hidden control keeps its browser window at 0 x 0 through re-layouts.
  const bool shown = IsVisible();
  SetWindowPos(browser, nullptr, pos.left, pos.top, shown ? pos.GetWidth() : 0,
               shown ? pos.GetHeight() : 0, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CefNativeControl::SetVisible(bool visible) {
  ui::Control::SetVisible(visible);
  ApplyVisibility();
}

void CefNativeControl::SetInternVisible(bool visible) {
  ui::Control::SetInternVisible(visible);
  ApplyVisibility();
}

// Runs after the base class has taken the new state, since it asks IsVisible for the outcome and
// not the caller's argument.
void CefNativeControl::ApplyVisibility() {
  HWND browser = BrowserWindow();
  if (!browser) return;
  if (IsVisible()) {
    ShowWindow(browser, SW_SHOW);
    UpdateWindowPos();  // back at the control's rectangle
  } else {
    // Resized rather than hidden: a hidden engine window stops painting.
    SetWindowPos(browser, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CefNativeControl::HandleEvent(ui::EventArgs& event) {
  if (browser_handler_ && (event.type == ui::kEventSetFocus || event.type == ui::kEventKillFocus)) {
    if (auto host = browser_handler_->GetBrowserHost()) {
      host->set_focus(host.get(), event.type == ui::kEventSetFocus ? 1 : 0);
    }
  }
  ui::Control::HandleEvent(event);
}

// Sets the unchanged rectangle again; SetPos then carries it over to the browser window.
void CefNativeControl::UpdateWindowPos() { SetPos(GetPos()); }

}  // namespace comp
