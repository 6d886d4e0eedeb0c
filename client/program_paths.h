// Folders derived from the client's own module path.
#pragma once

#include <string>
#include <string_view>

namespace client {

// The module path cut after its last "\" or "/" (so it ends with the
// separator); empty when the path holds neither.
std::wstring ProgramFolder(std::wstring_view module_path);

// The engine's cache folder: program folder + "cef_temp\".
std::wstring CacheFolder(std::wstring_view program_folder);

}  // namespace client
