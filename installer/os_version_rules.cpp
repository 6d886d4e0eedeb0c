/*
 * Plain tests on an OsVersion queried beforehand; a failed query makes both answer false, so
 * PinToTaskbar then does nothing.
 */
#include "installer/os_version_rules.h"

namespace installer {

bool IsWindows7(const OsVersion& version) {
  return version.queried && version.platform == kPlatformWin32Nt && version.major == 6 &&
         version.minor == 1;
}

bool PinAllowedByVersion(const OsVersion& version) {
  return version.queried && version.major > 5 && version.minor < 4;
}

}  // namespace installer
