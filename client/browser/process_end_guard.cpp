#include "client/browser/process_end_guard.h"

#include <atomic>

namespace comp {
namespace {

std::atomic<UINT> g_exit_code{0};
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_previous_filter{nullptr};

// Not ExitProcess: its library clean-up can hang on whatever state the failed
// threads hold.
[[noreturn]] void EndNow() {
  TerminateProcess(GetCurrentProcess(), g_exit_code.load());
  for (;;) Sleep(INFINITE);  // termination is under way
}

// The filter that was there first still recovers what it can recover.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* exception) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = g_previous_filter.load();
  if (previous && previous(exception) == EXCEPTION_CONTINUE_EXECUTION) {
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  EndNow();
}

}  // namespace

ProcessEndGuard::ProcessEndGuard(DWORD deadline_ms, UINT exit_code)
    : deadline_ms_(deadline_ms),
      done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      watcher_(nullptr) {
  g_exit_code.store(exit_code);
  g_previous_filter.store(SetUnhandledExceptionFilter(&EndOnCrash));
  if (done_) watcher_ = CreateThread(nullptr, 0, &ProcessEndGuard::Watch, this, 0, nullptr);
}

ProcessEndGuard::~ProcessEndGuard() {
  if (watcher_) {
    SetEvent(done_);
    WaitForSingleObject(watcher_, INFINITE);
    CloseHandle(watcher_);
  }
  if (done_) CloseHandle(done_);
  SetUnhandledExceptionFilter(g_previous_filter.load());
}

DWORD WINAPI ProcessEndGuard::Watch(void* self) {
  auto* guard = static_cast<ProcessEndGuard*>(self);
  if (WaitForSingleObject(guard->done_, guard->deadline_ms_) == WAIT_TIMEOUT) EndNow();
  return 0;
}

}  // namespace comp
