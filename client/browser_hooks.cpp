#include "client/browser_hooks.h"

#include <shellapi.h>

#include <memory>

#include "client/browser/cef_manager.h"
#include "client/browser/cef_native_control.h"
#include "client/posted_strings.h"
#include "client/system_browser_address.h"
#include "client/window_messages.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace client {
namespace {

PostedStrings& GameAddresses() {
  static PostedStrings* posts = new PostedStrings();  // engine threads post until the end
  return *posts;
}

}  // namespace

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

bool PostOpenGameWindow(HWND start_window, const std::wstring& address) {
  // A null window would make this a thread message nobody receives.
  if (!start_window || !IsWindow(start_window)) return false;
  const std::wstring* copy = GameAddresses().Add(start_window, address);
  const auto payload = reinterpret_cast<LPARAM>(copy);
  if (!PostMessageW(start_window, WM_OPEN_GAME_WINDOW, 0, payload)) {
    (void)TakeGameAddress(start_window, payload);
    return false;
  }
  return true;
}

std::unique_ptr<std::wstring> TakeGameAddress(HWND start_window, LPARAM lparam) {
  return GameAddresses().Take(start_window, static_cast<std::uintptr_t>(lparam));
}

void DropGameAddresses(HWND start_window) { GameAddresses().Drop(start_window); }

}  // namespace client
