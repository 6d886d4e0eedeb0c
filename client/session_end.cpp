#include "client/session_end.h"

#include <initializer_list>

#include "client/browser/browser_process/cef_manager.h"

namespace client {
namespace {

BOOL CALLBACK CloseBrowserWindow(HWND window, LPARAM) {
  wchar_t name[32] = {};
  if (GetClassNameW(window, name, 32) > 0) {
    for (const wchar_t* browser_window : {L"Game_login", L"Game_client"}) {
      if (lstrcmpW(name, browser_window) == 0) PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }
  return TRUE;
}

// Runs the UI thread's messages (window closing, the kit's tasks, the
// engine's closing notices) until no browser is left or the bound is over.
void RunUntilBrowsersClosed(DWORD bound_ms) {
  comp::CefManager* manager = comp::CefManager::GetInstance();
  const ULONGLONG deadline = GetTickCount64() + bound_ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;  // the process ends here anyway
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const ULONGLONG now = GetTickCount64();
    if (manager->BrowserCount() == 0 || now >= deadline) return;
    (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                    QS_ALLINPUT);
  }
}

}  // namespace

void OnEndSession(WPARAM session_ends) {
  if (!session_ends || InSendMessageEx(nullptr) == ISMEX_NOSEND) return;
  EnumThreadWindows(GetCurrentThreadId(), &CloseBrowserWindow, 0);
  RunUntilBrowsersClosed(kSessionCloseBoundMs);
  comp::CefManager::GetInstance()->Shutdown(kSessionShutdownBoundMs);
  // No return into windows whose objects the closing may have deleted.
  ExitProcess(0);
}

}  // namespace client
