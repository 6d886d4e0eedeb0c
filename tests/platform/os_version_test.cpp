// The version tests on what each system reports to a program whose manifest
// lists no supported systems (Windows 8 and later all say 6.2).
#include "platform/win/os_version.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(OsVersionTests, TellSystemsApartByWhatTheyReport) {
  struct Case {
    const char* system;
    OsVersion version;
    bool vista_or_later;
    bool windows7;
  } cases[] = {
      {"query failed", {false, kPlatformWin32Nt, 6, 1}, false, false},
      {"Windows XP", {true, kPlatformWin32Nt, 5, 1}, false, false},
      {"Windows Vista", {true, kPlatformWin32Nt, 6, 0}, true, false},
      {"Windows 7", {true, kPlatformWin32Nt, 6, 1}, true, true},
      {"Windows 7, another platform id", {true, 1, 6, 1}, true, false},
      {"Windows 8 and later", {true, kPlatformWin32Nt, 6, 2}, true, false},
      {"Windows 10 with a manifest", {true, kPlatformWin32Nt, 10, 0}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsVistaOrLater(c.version), c.vista_or_later) << c.system;
    EXPECT_EQ(IsWindows7(c.version), c.windows7) << c.system;
  }
}

}  // namespace
}  // namespace platform
