#include "installer/shell_folders.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace installer {

std::wstring GetShellFolder(int csidl) {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return L"";
  wchar_t buffer[MAX_PATH] = {};
  BOOL ok = SHGetPathFromIDListW(list, buffer);
  CoTaskMemFree(list);
  return ok ? std::wstring(buffer) : std::wstring();
}

std::wstring GetOwnModulePath() {
  // A fixed 256-unit buffer would cut a deep download folder's path and with
  // it the identifiers in the file name.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return L"";
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    if (buffer.size() >= 32768) return L"";
    buffer.resize(buffer.size() * 2);
  }
}

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace installer
