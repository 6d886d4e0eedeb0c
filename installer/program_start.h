// Starting what the installer programs placed, without any window of the shell's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace installer {

// Hands `path` to the shell with `verb` (nullptr: the default verb) when it
// is a regular file: a folder would open a window, and nothing that fails
// shows a box (not found, security warning) that a windowless program would
// wait on. `process`, when given, receives the started process or nullptr.
// Returns the shell's result (above 32 on success), SE_ERR_FNF when `path`
// is not a regular file; after a failure GetLastError() tells why.
intptr_t StartRegularFile(const wchar_t* verb, const std::wstring& path, const wchar_t* parameters,
                          const wchar_t* folder, int show, HANDLE* process = nullptr);

}  // namespace installer
