/*
 * Derives the client's folders purely by cutting and joining text; nothing here looks at the disk
 * or creates a folder.
 */
#include "client/program_paths.h"

namespace client {

std::wstring ProgramFolder(std::wstring_view module_path) {
  size_t cut = module_path.find_last_of(L"\\/");
  if (cut == std::wstring_view::npos) return std::wstring();
  // The + 1 keeps the separator: "C:\app\x.exe" gives "C:\app\", so names can be appended
  // directly.
  return std::wstring(module_path.substr(0, cut + 1));
}

std::wstring CacheFolder(std::wstring_view program_folder) {
  std::wstring folder(program_folder);
  folder += L"cef_temp\\";
  return folder;
}

}  // namespace client
