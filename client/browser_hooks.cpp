#include "client/browser_hooks.h"

#include <memory>

#include "client/browser/cef_manager.h"
#include "client/browser/cef_native_control.h"
#include "client/system_browser_handoff.h"

namespace client {

ui::Control* CreateBrowserControl(const std::wstring& class_name) {
  if (class_name != L"CefControl") return nullptr;
  // The off-screen variant belongs to a mode this client never enables.
  if (comp::CefManager::GetInstance()->IsOffScreenRendering()) return nullptr;
  return new comp::CefNativeControl();
}

void OpenInSystemBrowser(const std::wstring& address) {
  // Nothing to tell the page about the result.
  StartSystemBrowserHandOff(address);
}

}  // namespace client
