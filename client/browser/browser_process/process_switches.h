// The engine switches the client adds to the browser process's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comp {

struct EngineSwitch {
  std::string name;  // without the leading "--"
  std::string value;
  bool has_value = false;
};

// The client's own switches, in the order they are appended. The Flash
// plugin's path is absolute, in `program_folder` (ends with a separator): a
// relative one is resolved outside it, where anyone may have put a DLL.
std::vector<EngineSwitch> ClientSwitches(std::wstring_view program_folder);

// Switches of a demo or test build ("--a --b=c", space-separated): the ones
// the engine needs where the client is started without arguments. Tokens that
// do not start with "--" or have an empty name are skipped.
std::vector<EngineSwitch> ParseSwitchList(std::string_view text);

}  // namespace comp
