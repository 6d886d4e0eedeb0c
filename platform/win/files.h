// Paths and whole files on Win32: the running program's path, whether a path
// exists, folder trees, reading and writing a file in one piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Full path of the running executable, however long; empty when the system
// cannot give it.
std::wstring ModulePath();

bool PathExists(const std::wstring& path);
bool IsFolder(const std::wstring& path);

// Makes each missing level of `folder`, top down: every prefix that ends just
// before a "\" or "/" at or after offset `from`, then `folder` itself (levels
// ending before `from` are taken as given). True when `folder` is a folder
// at the end.
bool CreateFolderTree(const std::wstring& folder, size_t from = 0);

// The whole file into *bytes when it opens and holds at most `limit` bytes;
// otherwise false and *bytes empty.
bool ReadWholeFile(const std::wstring& path, size_t limit, std::string* bytes);

// Creates or replaces the file (no sharing, the given attributes) and writes
// `bytes` in one call; false when it cannot be created or the write falls short.
bool WriteWholeFile(const std::wstring& path, std::string_view bytes, unsigned long attributes);

// Writes what the system still holds of the file to the disk; false when
// the file cannot be opened or the disk does not take it.
bool FlushFile(const std::wstring& path);

}  // namespace platform
