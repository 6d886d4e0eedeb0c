// The folder part of a module path, as the test programs take it. Portable.
#pragma once

#include <string>
#include <string_view>

namespace testkit {

// `module_path` cut after its last "\" or "/"; empty when it holds neither.
// Wine names a program started from a share "UNC\srv\share\...": that
// becomes "\\srv\share\...", a path the program can open.
std::wstring ModuleFolder(std::wstring_view module_path);

}  // namespace testkit
