// Whether a start of the executable is one of the engine's sub-processes.
#pragma once

#include <string>
#include <vector>

namespace client {

// The engine starts its sub-processes with a "type" switch ("--type=renderer");
// the browser process never has one. `args` excludes the program name.
bool IsEngineSubprocess(const std::vector<std::wstring>& args);

}  // namespace client
