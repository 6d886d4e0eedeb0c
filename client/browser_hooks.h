// Hooks both browser windows share: the control factory, the hand-off of
// popups to the system browser and the game address to the start window.
#pragma once

#include <windows.h>

#include <memory>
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

// Posts WM_OPEN_GAME_WINDOW with a recorded copy of `address` to
// `start_window`; false, with the copy freed, when there is no such window or
// the post fails. Any thread.
bool PostOpenGameWindow(HWND start_window, const std::wstring& address);

// The address a WM_OPEN_GAME_WINDOW to `start_window` carries when this
// process posted it; nullptr for any lParam another program made up.
std::unique_ptr<std::wstring> TakeGameAddress(HWND start_window, LPARAM lparam);

// Frees the copies still on their way to `start_window`, which is being
// destroyed (the system discards its queued messages).
void DropGameAddresses(HWND start_window);

}  // namespace client
