// Guards the end of the process while work that may fail in other code runs
// (the engine's shut-down): if the work hangs past the deadline, or anything
// in the process crashes meanwhile, the process ends quietly with the given
// code. One guard at a time.
#pragma once

#include <windows.h>

namespace comp {

class ProcessEndGuard {
 public:
  ProcessEndGuard(DWORD deadline_ms, UINT exit_code);
  // The work returned in time: the watch ends, the previous crash filter is
  // back and the process goes on.
  ~ProcessEndGuard();
  ProcessEndGuard(const ProcessEndGuard&) = delete;
  ProcessEndGuard& operator=(const ProcessEndGuard&) = delete;

 private:
  static DWORD WINAPI Watch(void* self);

  DWORD deadline_ms_;
  HANDLE done_;
  HANDLE watcher_;
};

}  // namespace comp
