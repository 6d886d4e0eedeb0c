#include "client/start_rules.h"

#include <initializer_list>

#include "platform/path/paths.h"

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
  // Cut before the last component, so the separator stays as the path has it.
  return std::wstring(
      module_path.substr(0, module_path.size() - platform::LastComponent(module_path).size()));
}

std::wstring CacheFolder(std::wstring_view program_folder) {
  std::wstring folder(program_folder);
  folder += L"cef_temp\\";
  return folder;
}

}  // namespace client
