// A deadline for work that must not keep the process alive: if the work has
// not returned when the time is up, the process ends with the given code.
#pragma once

#include <windows.h>

namespace comp {

class ProcessDeadline {
 public:
  ProcessDeadline(DWORD milliseconds, UINT exit_code);
  // The work returned in time: the watch ends and the process goes on.
  ~ProcessDeadline();
  ProcessDeadline(const ProcessDeadline&) = delete;
  ProcessDeadline& operator=(const ProcessDeadline&) = delete;

 private:
  static DWORD WINAPI Watch(void* self);

  DWORD milliseconds_;
  UINT exit_code_;
  HANDLE done_;
  HANDLE watcher_;
};

}  // namespace comp
