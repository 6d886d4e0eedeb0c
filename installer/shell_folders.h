// What the shell tells this program: its special folders.
#pragma once

#include <string>

#include "installer/install_rules.h"

namespace installer {

// The folder for a CSIDL value (application data, programs, desktop), from
// the known-folder API, without a trailing backslash; empty when the shell
// cannot resolve it to an absolute path. There is no fallback: a caller
// that gets nothing writes nothing.
std::wstring GetShellFolder(int csidl);

}  // namespace installer
