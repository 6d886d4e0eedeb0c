/*
 * Ends the process from a watcher thread unless the object is destroyed before its time is up.
 */
#include "client/browser/process_deadline.h"

namespace comp {

// The event must exist before the thread that waits on it. If either cannot be created, no
// deadline applies.
ProcessDeadline::ProcessDeadline(DWORD milliseconds, UINT exit_code)
    : milliseconds_(milliseconds),
      exit_code_(exit_code),
      done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      watcher_(done_ ? CreateThread(nullptr, 0, &ProcessDeadline::Watch, this, 0, nullptr)
                     : nullptr) {}

ProcessDeadline::~ProcessDeadline() {
  if (watcher_) {
    SetEvent(done_);
    // The watcher reads this object's members, so it has to finish before they go.
    WaitForSingleObject(watcher_, INFINITE);
    CloseHandle(watcher_);
  }
  if (done_) CloseHandle(done_);
}

DWORD WINAPI ProcessDeadline::Watch(void* self) {
  auto* deadline = static_cast<ProcessDeadline*>(self);
  if (WaitForSingleObject(deadline->done_, deadline->milliseconds_) == WAIT_TIMEOUT) {
    // Not ExitProcess: its library clean-up can hang on whatever state the
    // stuck threads hold.
    TerminateProcess(GetCurrentProcess(), deadline->exit_code_);
  }
  return 0;
}

}  // namespace comp
