#include "client/start_rules.h"

#include <initializer_list>

namespace client {

bool IsEngineSubprocess(const std::vector<std::wstring>& args) {
  // The engine's own parser accepts "--", "-" and "/" before a switch name.
  for (std::wstring_view arg : args) {
    for (std::wstring_view prefix : {L"--type=", L"-type=", L"/type="}) {
      if (arg.substr(0, prefix.size()) == prefix) return true;
    }
    if (arg == L"--") break;  // everything after it is an argument, not a switch
  }
  return false;
}

std::wstring ProgramFolder(std::wstring_view module_path) {
  size_t cut = module_path.find_last_of(L"\\/");
  if (cut == std::wstring_view::npos) return std::wstring();
  return std::wstring(module_path.substr(0, cut + 1));
}

std::wstring CacheFolder(std::wstring_view program_folder) {
  std::wstring folder(program_folder);
  folder += L"cef_temp\\";
  return folder;
}

}  // namespace client
