// The end of the Windows session (log-off, restart, shut-down) while the
// client runs. Windows may end the process as soon as WM_ENDSESSION has been
// answered, so the engine is shut down inside it: browsers closed, then the
// engine's own shut-down, which writes its cookies and local storage. Left
// alone, a "remember me" cookie set in the last seconds was lost.
#pragma once

#include <windows.h>

namespace client {

// WM_ENDSESSION at a window of the UI thread. When the session ends, closes
// the client's browser windows, runs their closing (at most
// kSessionCloseBoundMs), shuts the engine down (at most
// kSessionShutdownBoundMs) and ends the process with code 0; otherwise
// returns. A posted WM_ENDSESSION is ignored: the system sends it, so a posted
// one comes from another program (a sent one cannot be told apart).
void OnEndSession(WPARAM session_ends);

// Windows shows its "programs still running" screen when a program takes
// longer than about 5 s; the engine's shut-down takes well under a second.
inline constexpr DWORD kSessionCloseBoundMs = 2000;
inline constexpr DWORD kSessionShutdownBoundMs = 2500;

}  // namespace client
