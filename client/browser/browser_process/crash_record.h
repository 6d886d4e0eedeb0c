// Crash records: a text file (the fault, its registers, return addresses and
// every thread's place) and a minidump, written into one folder when the
// process ends by a fault, a hang or the loss of its UI thread. Written
// without the heap, which may be what failed.
#pragma once

#include <windows.h>

#include <string>

namespace comp {

enum class EndCause { kCrash, kHang, kThreadEnded };

// While the process is sound: remembers the folder (empty: no records),
// loads the dump writer and keeps only the newest records already there.
void PrepareCrashRecords(const std::wstring& folder);

// What a record is about. `crash` and `crash_thread` for kCrash;
// `thread_exit_code` for kThreadEnded. Threads listed in `skip` (the
// writers' own) are left out.
struct EndReport {
  EndCause cause;
  const EXCEPTION_POINTERS* crash;
  DWORD crash_thread;
  DWORD thread_exit_code;
  DWORD skip[2];
};

// Best effort; returns without a record when no folder was prepared.
void WriteCrashRecord(const EndReport& report);

}  // namespace comp
