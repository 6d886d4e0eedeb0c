/*
 * Runs one table of reported versions through IsWindows7 and PinAllowedByVersion, which take the
 * same OsVersion but answer different questions.
 */
#include "installer/os_version_rules.h"

#include <gtest/gtest.h>

namespace {

using installer::OsVersion;

// The version's values are, in order: whether the query worked, platform, major, minor.
struct VersionCase {
  const char* system;
  OsVersion version;
  bool windows7;
  bool pin_allowed;
};

// What each system reports to a program whose manifest lists no supported
// systems: Windows 8 and later all say 6.2.
TEST(OsVersionRules, PinsOnWindows7Only) {
  const VersionCase cases[] = {
      {"Windows XP", {true, 2, 5, 1}, false, false},
      {"Windows Vista", {true, 2, 6, 0}, false, true},
      {"Windows 7 / Server 2008 R2", {true, 2, 6, 1}, true, true},
      {"Windows 8 and later", {true, 2, 6, 2}, false, true},
      {"Windows 8.1 told the truth", {true, 2, 6, 3}, false, true},
      {"Windows 10 with a supportedOS list", {true, 2, 10, 0}, false, true},
      {"query failed", {false, 2, 6, 1}, false, false},
      {"not an NT platform", {true, 1, 6, 1}, false, true},
  };
  for (const VersionCase& c : cases) {
    // A 6.1 with platform 1, or from a failed query, is not Windows 7.
    EXPECT_EQ(installer::IsWindows7(c.version), c.windows7) << c.system;
    // Wider than the check above: 6.0 and 6.2 are allowed too, while 5.1 and a failed query are
    // not.
    EXPECT_EQ(installer::PinAllowedByVersion(c.version), c.pin_allowed) << c.system;
  }
}

}  // namespace
