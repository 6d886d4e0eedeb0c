// Rules of a start of the executable: whether it is one of the engine's
// sub-processes, and the folders derived from the program's own path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace client {

// The engine starts its sub-processes with a "type" switch ("--type=renderer");
// the browser process never has one. `args` excludes the program name.
bool IsEngineSubprocess(const std::vector<std::wstring>& args);

// The module path without its last component (so it ends with the
// separator); empty when the path holds no folder.
std::wstring ProgramFolder(std::wstring_view module_path);

// The engine's cache folder: program folder + "cef_temp\".
std::wstring CacheFolder(std::wstring_view program_folder);

}  // namespace client
