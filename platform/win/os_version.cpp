#include "platform/win/os_version.h"

#include <windows.h>

namespace platform {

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

}  // namespace platform
