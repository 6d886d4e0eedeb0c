/*
 * Copies the system's answer into an OsVersion; a failed query leaves queried false, which both
 * version rules then reject.
 */
#include "installer/os_version.h"

#include <windows.h>

namespace installer {

OsVersion QueryOsVersion() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof(info);
  OsVersion version;
  version.queried = GetVersionExW(&info) != FALSE;
  version.platform = info.dwPlatformId;
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  return version;
}

}  // namespace installer
