#include "client/browser_hooks.h"

#include <shellapi.h>

#include <memory>

#include "client/browser/cef_manager.h"
#include "client/browser/cef_native_control.h"
#include "client/system_browser_address.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace client {

ui::Control* CreateBrowserControl(const std::wstring& class_name) {
  if (class_name != L"CefControl") return nullptr;
  // The off-screen variant belongs to a mode this client never enables.
  if (comp::CefManager::GetInstance()->IsOffScreenRendering()) return nullptr;
  return new comp::CefNativeControl();
}

void OpenInSystemBrowser(const std::wstring& address) {
  if (!IsSystemBrowserAddress(address)) return;
  base::ThreadManager::PostTask(base::kUiThread, [address] {
    // The result is not checked: nothing to tell the page.
    (void)ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  });
}

}  // namespace client
