// Whether a program of a given file name is running.
#pragma once

#include <string>

namespace installer {

// True when a process other than this one whose executable has the base
// name `exe_name` (compared without regard to case) is running.
bool IsProcessRunning(const std::wstring& exe_name);

}  // namespace installer
