// The guard around the engine's shut-down: the process ends with the given
// code when the guarded work hangs or something crashes meanwhile, and goes on
// untouched, with its old crash handling, when the work returns in time.
#include "client/browser/process_end_guard.h"

#include <windows.h>

#include "gtest/gtest.h"

namespace comp {
namespace {

DWORD WINAPI Fault(void*) {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}

// A fault on a thread of its own, as an engine thread would fault; the test
// framework's handler on the main thread never sees it.
void CrashOnAnotherThread() {
  HANDLE thread = CreateThread(nullptr, 0, &Fault, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
}

// 0 is what the client ends with; 3 shows the code is the guard's own.
class ProcessEndGuardDeathTest : public ::testing::TestWithParam<UINT> {};

TEST_P(ProcessEndGuardDeathTest, WorkThatHangsEndsTheProcessAtTheDeadline) {
  EXPECT_EXIT(
      {
        ProcessEndGuard guard(200, GetParam());
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(static_cast<int>(GetParam())), "");
}

TEST_P(ProcessEndGuardDeathTest, ACrashMeanwhileEndsTheProcessQuietly) {
  EXPECT_EXIT(
      {
        ProcessEndGuard guard(60000, GetParam());
        CrashOnAnotherThread();
      },
      ::testing::ExitedWithCode(static_cast<int>(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, ProcessEndGuardDeathTest, ::testing::Values(0u, 3u));

TEST(ProcessEndGuardDeathTest, AfterTheGuardACrashIsACrashAgain) {
  EXPECT_EXIT(
      {
        { ProcessEndGuard guard(60000, 0); }
        CrashOnAnotherThread();
      },
      [](int code) { return static_cast<DWORD>(code) == EXCEPTION_ACCESS_VIOLATION; }, "");
}

constexpr DWORD kRecoverable = 0xE0000042;

LONG WINAPI RecoverOwnException(EXCEPTION_POINTERS* exception) {
  return exception->ExceptionRecord->ExceptionCode == kRecoverable ? EXCEPTION_CONTINUE_EXECUTION
                                                                   : EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI RaiseRecoverable(void* went_on) {
  RaiseException(kRecoverable, 0, 0, nullptr);
  *static_cast<bool*>(went_on) = true;
  return 0;
}

TEST(ProcessEndGuard, TheFilterThatWasThereFirstStillRecovers) {
  LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(&RecoverOwnException);
  bool went_on = false;
  {
    ProcessEndGuard guard(60000, 3);
    HANDLE thread = CreateThread(nullptr, 0, &RaiseRecoverable, &went_on, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  SetUnhandledExceptionFilter(before);
  EXPECT_TRUE(went_on) << "the thread went on after its recovered exception";
}

TEST(ProcessEndGuard, WorkThatReturnsInTimeLeavesTheProcessRunning) {
  const ULONGLONG start = GetTickCount64();
  { ProcessEndGuard guard(2000, 5); }
  EXPECT_LT(GetTickCount64() - start, 1500u) << "the watch ends with the work, not at its deadline";
  Sleep(2500);  // past the deadline: a watch left running would have ended this process
}

}  // namespace
}  // namespace comp
