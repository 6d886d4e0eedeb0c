// Paths of the shell's special folders.
#pragma once

#include <string>

namespace installer {

// The folder for a CSIDL value, without a trailing backslash; empty when the
// shell cannot resolve it.
std::wstring GetShellFolder(int csidl);

}  // namespace installer
