// Decisions taken on the system version the program is told.
#pragma once

namespace installer {

struct OsVersion {
  bool queried = false;  // the version query succeeded
  unsigned long platform = 0;
  unsigned long major = 0;
  unsigned long minor = 0;
};

inline constexpr unsigned long kPlatformWin32Nt = 2;

// The install flow pins to the taskbar on Windows 7 (6.1) only; later systems
// report 6.2 to a program whose manifest lists no supported systems.
bool IsWindows7(const OsVersion& version);

// The pin step's own guard: NT 6.0 to 6.3.
bool PinAllowedByVersion(const OsVersion& version);

}  // namespace installer
