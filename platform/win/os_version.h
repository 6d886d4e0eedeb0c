// The system version as this program is told it, and the version tests of
// all programs. The version and its tests are portable; only the query
// needs Windows.
#pragma once

namespace platform {

struct OsVersion {
  bool queried = false;  // the version query succeeded
  unsigned long platform = 0;
  unsigned long major = 0;
  unsigned long minor = 0;
};

inline constexpr unsigned long kPlatformWin32Nt = 2;

// Later systems report 6.2 to a program whose manifest lists no supported
// systems, so a test for one of them cannot be written on this answer.
inline bool IsVistaOrLater(const OsVersion& version) {
  return version.queried && version.major >= 6;
}

inline bool IsWindows7(const OsVersion& version) {
  return version.queried && version.platform == kPlatformWin32Nt && version.major == 6 &&
         version.minor == 1;
}

OsVersion QueryOsVersion();

}  // namespace platform
