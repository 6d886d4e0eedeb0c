/*
 * Mends a share name first, then cuts the path and ends the folder with a separator.
 */
#include "tests/lib/testkit/module_folder.h"

#include "platform/path/paths.h"

namespace testkit {

std::wstring ModuleFolder(std::wstring_view module_path) {
  std::wstring path(module_path);
  // Only "UNC" is replaced: the matched "\" after it stays as the second of the two.
  if (path.rfind(L"UNC\\", 0) == 0) path.replace(0, 3, L"\\");
  return platform::WithTrailingSeparator(platform::FolderOf(path));
}

}  // namespace testkit
