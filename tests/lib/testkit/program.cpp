#include "tests/lib/testkit/program.h"

namespace testkit {

std::wstring ModulePath(HMODULE module) {
  // The longest path Windows has room for, in one call.
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return std::wstring();
  path.resize(n);
  return path;
}

std::wstring ProgramFolder() {
  std::wstring path = ModulePath();
  // Wine names a program started from a share "UNC\srv\share\...".
  if (path.rfind(L"UNC\\", 0) == 0) path = L"\\" + path.substr(3);
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

}  // namespace testkit
