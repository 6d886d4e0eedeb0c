// How the process ends when something in it fails: a crash on any thread,
// or the loss of the UI thread (Wine ends only the thread on a stack
// overflow it cannot report), ends the whole process at once, so it never
// lingers without windows holding the single-client lock; and a crash record
// is written first. Called from the UI thread.
#pragma once

#include <windows.h>

#include <string>

namespace comp {

// From now on until the process ends, for the calling (UI) thread: records
// go into `record_folder` (empty: none); a crash ends the process with the
// fault's code, the thread's own end with its exit code.
void EndProcessOnAnyCrash(const std::wstring& record_folder);

// Guards work that may fail in other code (the engine's shut-down): if it
// hangs past the deadline, or anything crashes meanwhile, the process ends
// with `exit_code`, after a record. One guard at a time.
class ProcessEndGuard {
 public:
  ProcessEndGuard(DWORD deadline_ms, UINT exit_code);
  // The work returned in time: the deadline is off, the earlier crash
  // handling is back and the process goes on.
  ~ProcessEndGuard();
  ProcessEndGuard(const ProcessEndGuard&) = delete;
  ProcessEndGuard& operator=(const ProcessEndGuard&) = delete;

 private:
  bool installed_filter_;
};

}  // namespace comp
