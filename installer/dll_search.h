// Where the installer programs take libraries from.
#pragma once

namespace installer {

// Restricts library loading to the system folder, the first thing either
// program does: they are started from downloads and install folders, where
// anyone may have left a DLL. Looked up at run time, as Windows 7 has the
// call only with its security update KB2533623; without it, the current
// folder at least is taken out of the search.
void RestrictDllSearchToSystem();

}  // namespace installer
