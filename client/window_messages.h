// Private messages between the client's windows, and the login window's
// place over the start window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace client {

// lParam: a copy of the game address that this process recorded (see
// PostedStrings); only such a copy is taken, anything else is ignored.
inline constexpr UINT WM_OPEN_GAME_WINDOW = WM_USER + 100;
// No payload: the game window's close button was used.
inline constexpr UINT WM_GAME_WINDOW_CLOSED = WM_USER + 101;

// Sender: posts WM_OPEN_GAME_WINDOW with a recorded copy of `address` to
// `start_window`; false, with the copy freed, when there is no such window
// or the post fails. Any thread.
bool PostOpenGameWindow(HWND start_window, const std::wstring& address);
// Receiver: the address a WM_OPEN_GAME_WINDOW to `start_window` carries when
// this process posted it; nullptr for any lParam another program made up.
std::unique_ptr<std::wstring> TakeGameAddress(HWND start_window, LPARAM lparam);
// Frees the copies still on their way to `start_window`, which is being
// destroyed (the system discards its queued messages).
void DropGameAddresses(HWND start_window);

// The login window's top-left corner relative to the start window's.
inline constexpr int kLoginAnchorX = 496;
inline constexpr int kLoginAnchorY = 251;
// Moves `login` to its anchor over `start`, keeping its size unless `flags`
// (SetWindowPos flags, with `insert_after`) say otherwise.
void PlaceAtLoginAnchor(HWND login, HWND start, HWND insert_after, UINT flags);

}  // namespace client
