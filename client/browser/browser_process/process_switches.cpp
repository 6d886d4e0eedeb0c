#include "client/browser/browser_process/process_switches.h"

#include "platform/text/utf.h"

namespace comp {

std::vector<EngineSwitch> ClientSwitches(std::wstring_view program_folder) {
  return {
      {"ppapi-flash-version", "20.0.0.228", true},
      {"ppapi-flash-path", platform::WideToUtf8(program_folder) + "PepperFlash\\pepflashplayer.dll",
       true},
      {"process-per-site", "", false},
      {"enable-webgl", "1", true},
      {"ignore-gpu-blacklist", "1", true},
      {"high-dpi-support", "1", true},
      {"force-device-scale-factor", "1", true},
  };
}

std::vector<EngineSwitch> ParseSwitchList(std::string_view text) {
  std::vector<EngineSwitch> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(start, end - start);
    pos = end;
    if (token.size() < 3 || token.substr(0, 2) != "--") continue;
    token.remove_prefix(2);
    EngineSwitch s;
    size_t eq = token.find('=');
    s.name = std::string(token.substr(0, eq));
    if (eq != std::string_view::npos) {
      s.value = std::string(token.substr(eq + 1));
      s.has_value = true;
    }
    if (!s.name.empty()) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace comp
