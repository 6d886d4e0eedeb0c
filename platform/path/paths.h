// Path verbs for all three programs, one separator rule: "\" and "/" both
// separate components, as Win32 takes them, in every form of path (a "/"
// inside a "\\?\" path names no file, so taking it as a separator there
// loses nothing). Wide strings as the callers hold them. Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

bool IsPathSeparator(wchar_t c);

// Length of the part no step up removes: "C:\" (or "C:" alone), a leading
// "\", "\\server\share\", "\\?\C:\", "\\?\UNC\server\share\", "\\.\pipe\",
// each with its closing separator when the path has one; 0 when relative.
size_t PathRootLength(std::wstring_view path);

// The path without its last component and the separators before it, down
// to the root at most: "C:\a\b" -> "C:\a", "C:\a\" -> "C:\a", "C:\a" ->
// "C:\", "\\srv\share\a" -> "\\srv\share\", "a.exe" -> "".
std::wstring FolderOf(std::wstring_view path);

// What follows the last separator, never part of the root: "C:\a\b.exe" ->
// "b.exe", "C:x" -> "x", "C:\a\" -> "", "\\srv\share" -> "".
std::wstring LastComponent(std::wstring_view path);

// The folder ending with a separator ("\" is added unless one ends it
// already); empty stays empty, so that a join to it stays relative.
std::wstring WithTrailingSeparator(std::wstring_view folder);

// `name` inside `folder`: WithTrailingSeparator(folder) + name.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

}  // namespace platform
