// Where the programs take libraries from.
#pragma once

#include <windows.h>

namespace platform {

// Restricts library loading to the system folder, the first thing the
// installer programs do: they are started from downloads and install folders,
// where anyone may have left a DLL. Looked up at run time, as Windows 7 has
// the call only with its security update KB2533623; without it, the current
// folder at least is taken out of the search.
void RestrictDllSearchToSystem();

// Loads a library of the system folder by its full path, its own imports
// looked for there first, on any system; nullptr when it cannot.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace platform
