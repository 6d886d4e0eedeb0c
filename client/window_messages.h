// Private messages between the client's windows.
#pragma once

#include <windows.h>

namespace client {

// lParam: a std::wstring* with the game address, allocated by the sender
// with new; the receiver deletes it (the sender does when the post fails).
inline constexpr UINT WM_OPEN_GAME_WINDOW = WM_USER + 100;
// No payload: the game window's close button was used.
inline constexpr UINT WM_GAME_WINDOW_CLOSED = WM_USER + 101;

// The login window's top-left corner relative to the start window's.
inline constexpr int kLoginAnchorX = 496;
inline constexpr int kLoginAnchorY = 251;

}  // namespace client
