#include "tests/lib/testkit/program.h"

#include "tests/lib/testkit/module_folder.h"

namespace testkit {

std::wstring ModulePath(HMODULE module) {
  // The longest path Windows has room for, in one call.
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return std::wstring();
  path.resize(n);
  return path;
}

std::wstring ProgramFolder() { return ModuleFolder(ModulePath()); }

}  // namespace testkit
