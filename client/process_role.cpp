#include "client/process_role.h"

#include <initializer_list>

#include <string_view>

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

}  // namespace client
