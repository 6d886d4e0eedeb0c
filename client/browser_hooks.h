// Hooks both browser windows share: the control factory, the hand-off of
// popups to the system browser and the game address to the start window.
#pragma once

#include <windows.h>

#include <string>

namespace ui {
class Control;
}

namespace client {

// The browser control for the element "CefControl" (window mode in this
// client), nullptr for every other element.
ui::Control* CreateBrowserControl(const std::wstring& class_name);

// Opens `address` in the system's browser when it is an absolute http: or
// https: address; anything else stays inside the client. Any thread: the
// shell call itself runs on the UI thread, which has OLE.
void OpenInSystemBrowser(const std::wstring& address);

// Posts WM_OPEN_GAME_WINDOW with a copy of `address` to `start_window`; the
// copy is freed here when the post fails. Any thread.
bool PostOpenGameWindow(HWND start_window, const std::wstring& address);

}  // namespace client
