// The close request: a registered window message that a program of this
// install (the installer before it replaces the client's files, the updater
// before it applies an update) posts to the client's start window, class
// "Game_start", found by its process's image being this install's client.
// wParam and lParam are 0 and not read. The client answers as its close
// button does: the engine shuts down and the process ends; nothing else is
// done, so any program able to post it (any on the desktop can end the
// client anyway) gains nothing by it. The sender waits on the process,
// bounded, and treats a client still running as "in use".
#pragma once

#include <windows.h>

namespace platform {

inline constexpr wchar_t kCloseRequestMessageName[] = L"gamenest.brsvgw2.CloseRequest";
inline constexpr wchar_t kClientStartWindowClass[] = L"Game_start";

// The message's number in this session; 0 when it cannot be registered.
inline UINT CloseRequestMessage() { return RegisterWindowMessageW(kCloseRequestMessageName); }

}  // namespace platform
