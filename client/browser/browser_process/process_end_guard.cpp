#include "client/browser/browser_process/process_end_guard.h"

#include <atomic>

#include "client/browser/browser_process/crash_record.h"
#include "platform/win/scoped.h"

namespace comp {
namespace {

// A record that cannot be written in this time (a lock held by a failed
// thread, a slow dump writer) is given up and the process ends anyway: until
// then it holds the single-client lock and the next start is turned away.
// The text record takes well under a second. Wine's dump writer was seen
// never to return after its first 40 KB: the bound ends it.
constexpr DWORD kRecordBoundMs = 6000;
constexpr long long kNoGuard = -1;
// Room for the filter on a thread that overflowed its stack.
constexpr ULONG kStackGuarantee = 64 * 1024;

// The watch: a thread that writes the record and ends the process (it has a
// whole stack, the failed thread may not), and a backstop that ends it when
// the record takes too long. Started once, on the UI thread, and kept.
struct Watch {
  HANDLE wake = nullptr;    // a crash was posted, or the deadline changed
  HANDLE ending = nullptr;  // the end has begun: the backstop's clock runs
  HANDLE watched = nullptr;
  HANDLE watcher = nullptr;
  DWORD watcher_id = 0;
  DWORD backstop_id = 0;
};
Watch g_watch;

std::atomic<long long> g_guard_exit_code{kNoGuard};
std::atomic<ULONGLONG> g_deadline{0};  // tick count; 0: no guarded work
std::atomic<bool> g_ending{false};
std::atomic<UINT> g_end_code{0};
std::atomic<const EXCEPTION_POINTERS*> g_crash{nullptr};
std::atomic<DWORD> g_crash_thread{0};
std::atomic<bool> g_filter_installed{false};
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_previous_filter{nullptr};

// Not ExitProcess: its library clean-up can hang on whatever state the failed
// threads hold.
[[noreturn]] void EndNow() {
  TerminateProcess(GetCurrentProcess(), g_end_code.load());
  for (;;) Sleep(INFINITE);  // termination is under way
}

UINT CodeOfEnd(DWORD own_code) {
  long long guarded = g_guard_exit_code.load();
  return guarded == kNoGuard ? own_code : static_cast<UINT>(guarded);
}

// The first failure claims the end; a later one (or one inside the record
// writing) waits for it, or ends at once on the watcher itself.
bool ClaimEnd(DWORD own_code) {
  if (g_ending.exchange(true)) return false;
  g_end_code.store(CodeOfEnd(own_code));
  if (g_watch.ending) SetEvent(g_watch.ending);
  return true;
}

[[noreturn]] void RecordAndEnd(EndReport report) {
  report.skip[0] = g_watch.watcher_id;
  report.skip[1] = g_watch.backstop_id;
  WriteCrashRecord(report);
  EndNow();
}

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* exception) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = g_previous_filter.load();
  if (previous && previous(exception) == EXCEPTION_CONTINUE_EXECUTION) {
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  const DWORD self = GetCurrentThreadId();
  if (!ClaimEnd(exception->ExceptionRecord->ExceptionCode)) {
    if (self == g_watch.watcher_id) EndNow();
    for (;;) Sleep(INFINITE);
  }
  if (g_watch.watcher && self != g_watch.watcher_id) {
    // Little stack may be left here: the watcher writes the record.
    g_crash_thread.store(self);
    g_crash.store(exception);
    SetEvent(g_watch.wake);
    for (;;) Sleep(INFINITE);
  }
  RecordAndEnd({EndCause::kCrash, exception, self, 0, {}});
}

// On top again each time: the engine may have set a filter of its own since.
void InstallFilter() {
  LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(&EndOnCrash);
  if (before != &EndOnCrash) g_previous_filter.store(before);
  g_filter_installed.store(true);
}

void UninstallFilter() {
  if (!g_filter_installed.exchange(false)) return;
  SetUnhandledExceptionFilter(g_previous_filter.exchange(nullptr));
}

DWORD WINAPI Backstop(void*) {
  WaitForSingleObject(g_watch.ending, INFINITE);
  Sleep(kRecordBoundMs);
  EndNow();
}

DWORD TimeToDeadline() {
  ULONGLONG deadline = g_deadline.load();
  if (!deadline) return INFINITE;
  ULONGLONG now = GetTickCount64();
  return deadline > now ? static_cast<DWORD>(deadline - now) : 0;
}

DWORD WINAPI Watcher(void*) {
  for (;;) {
    HANDLE handles[] = {g_watch.wake, g_watch.watched};
    DWORD count = g_watch.watched ? 2 : 1;
    DWORD woke = WaitForMultipleObjects(count, handles, FALSE, TimeToDeadline());
    if (const EXCEPTION_POINTERS* crash = g_crash.load()) {
      RecordAndEnd({EndCause::kCrash, crash, g_crash_thread.load(), 0, {}});
    }
    if (woke == WAIT_OBJECT_0 + 1) {
      // The process's own end stops this thread before the UI thread ends.
      // Wine ends a thread whose overflow it cannot report with code 0: the
      // process still ends as a failure.
      DWORD code = 0;
      (void)GetExitCodeThread(g_watch.watched, &code);
      if (ClaimEnd(code ? code : 1)) RecordAndEnd({EndCause::kThreadEnded, nullptr, 0, code, {}});
      EndNow();
    }
    ULONGLONG deadline = g_deadline.load();
    if (woke == WAIT_TIMEOUT && deadline && GetTickCount64() >= deadline) {
      if (ClaimEnd(0)) RecordAndEnd({EndCause::kHang, nullptr, 0, 0, {}});
      EndNow();
    }
    if (woke == WAIT_FAILED) Sleep(100);  // a handle gone bad: keep watching the deadline
  }
}

// Once per process. Without the watch (out of resources), a crash ends the
// process on its own thread.
void StartWatch(bool watch_this_thread) {
  if (g_watch.wake) return;
  g_watch.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  g_watch.ending = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!g_watch.wake || !g_watch.ending) return;
  if (watch_this_thread) {
    (void)DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                          &g_watch.watched, SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, 0);
  }
  platform::ScopedHandle backstop(  // never waited for
      CreateThread(nullptr, 0, &Backstop, nullptr, 0, &g_watch.backstop_id));
  g_watch.watcher = CreateThread(nullptr, 0, &Watcher, nullptr, 0, &g_watch.watcher_id);
}

}  // namespace

void EndProcessOnAnyCrash(const std::wstring& record_folder) {
  PrepareCrashRecords(record_folder);
  ULONG guarantee = kStackGuarantee;
  (void)SetThreadStackGuarantee(&guarantee);  // without it the end still comes, unrecorded
  StartWatch(true);
  InstallFilter();
}

ProcessEndGuard::ProcessEndGuard(DWORD deadline_ms, UINT exit_code)
    : installed_filter_(!g_filter_installed.load()) {
  StartWatch(false);
  g_guard_exit_code.store(exit_code);
  g_deadline.store(GetTickCount64() + deadline_ms);
  if (g_watch.wake) SetEvent(g_watch.wake);
  InstallFilter();
}

ProcessEndGuard::~ProcessEndGuard() {
  g_deadline.store(0);
  g_guard_exit_code.store(kNoGuard);
  if (g_watch.wake) SetEvent(g_watch.wake);
  if (installed_filter_) UninstallFilter();
}

}  // namespace comp
