// Where a test program and its modules live.
#pragma once

#include <windows.h>

#include <string>

namespace testkit {

// Full path of `module` (this program when null) as the system names it;
// empty when the system cannot give it.
std::wstring ModulePath(HMODULE module = nullptr);

// The folder this program lies in (ModuleFolder of its path); empty when
// unknown.
std::wstring ProgramFolder();

}  // namespace testkit
