#include "tests/lib/testkit/module_folder.h"

namespace testkit {

std::wstring ModuleFolder(std::wstring_view module_path) {
  std::wstring path(module_path);
  if (path.rfind(L"UNC\\", 0) == 0) path.replace(0, 3, L"\\");
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

}  // namespace testkit
