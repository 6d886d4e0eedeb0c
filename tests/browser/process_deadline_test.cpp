// The deadline around work that may hang: the process ends with the given
// code when the work overruns, and goes on untouched when it returns in time.
#include "client/browser/process_deadline.h"

#include <windows.h>

#include "gtest/gtest.h"

namespace comp {
namespace {

TEST(ProcessDeadlineDeathTest, EndsTheProcessWithItsCodeWhenTheWorkHangs) {
  // Exit code 0 is what the client ends with; 3 shows the code is the
  // deadline's own and not a normal end of the child.
  for (UINT code : {0u, 3u}) {
    EXPECT_EXIT(
        {
          ProcessDeadline deadline(200, code);
          Sleep(INFINITE);
        },
        ::testing::ExitedWithCode(static_cast<int>(code)), "")
        << "exit code " << code;
  }
}

TEST(ProcessDeadline, WorkThatReturnsInTimeLeavesTheProcessRunning) {
  const ULONGLONG start = GetTickCount64();
  { ProcessDeadline deadline(2000, 5); }
  EXPECT_LT(GetTickCount64() - start, 1500u) << "the watch ends with the work, not at its deadline";
  Sleep(2500);  // past the deadline: a watch left running would have ended this process
}

}  // namespace
}  // namespace comp
