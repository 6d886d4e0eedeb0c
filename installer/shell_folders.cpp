#include "installer/shell_folders.h"

#include <windows.h>

#include <shlobj.h>

namespace installer {

std::wstring GetShellFolder(int csidl) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return L"";
  wchar_t buffer[MAX_PATH] = {};
  BOOL ok = SHGetPathFromIDListW(list, buffer);
  CoTaskMemFree(list);
  return ok ? std::wstring(buffer) : std::wstring();
}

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
