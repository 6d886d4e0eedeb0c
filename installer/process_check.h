// Whether a program of a given file name is running.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace installer {

// True when a process other than this one whose executable has the base
// name `exe_name` (compared without regard to case) is running.
bool IsProcessRunning(const std::wstring& exe_name);

// Every process id the system lists now (however many); empty on failure.
std::vector<DWORD> ListProcessIds();

}  // namespace installer
