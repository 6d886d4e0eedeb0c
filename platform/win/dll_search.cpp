#include "platform/win/dll_search.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/path/paths.h"

namespace platform {

void RestrictDllSearchToSystem() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto set_default = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (set_default && set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  (void)SetDllDirectoryW(L"");  // the best an unpatched system offers
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  if (!name || !*name || wcspbrk(name, L"\\/:")) return nullptr;
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = JoinPath(std::wstring_view(folder, length), name);
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform
