// What other programs post to a thread's windows is looked at before the
// thread's windows see it (in every loop the thread runs, modal ones too):
// input for a window whose top-level window is hidden or disabled, which
// the player cannot reach, and notices that the system only ever sends are
// dropped.
#pragma once

#include <windows.h>

namespace base {

// Guards the messages posted to `thread_id`'s windows; a thread of this
// process. Once per thread; false when the system refused.
bool GuardPostedMessages(DWORD thread_id);

// Guards every thread that has a window inside `top` (an embedded engine's
// own threads, say).
void GuardThreadsInside(HWND top);

// Ends every guard; on the thread that set them, before it ends.
void EndMessageGuards();

}  // namespace base
