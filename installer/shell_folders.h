// Paths of the shell's special folders and of this program.
#pragma once

#include <string>

namespace installer {

// The folder for a CSIDL value, without a trailing backslash; empty when the
// shell cannot resolve it.
std::wstring GetShellFolder(int csidl);

// Full path of the running executable, however long.
std::wstring GetOwnModulePath();

bool PathExists(const std::wstring& path);

}  // namespace installer
