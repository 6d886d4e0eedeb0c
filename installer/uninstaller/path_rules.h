// Which paths the uninstaller may touch: plain paths strictly inside one of
// the folders an installation writes to.
#pragma once

#include <optional>
#include <string>

namespace uninstaller {

// "C:/a//b\" -> "C:\a\b", "//srv/share/a" -> "\\srv\share\a". No value for
// anything that is not a plain absolute drive or share path: relative or
// device paths ("\\?\", "\\.\"), wildcards, streams, "." or ".." components,
// components Windows would silently trim (trailing dot or space).
std::optional<std::wstring> NormalizePath(const std::wstring& path);

// True for a drive root ("C:\") or a share root ("\\srv\share").
bool IsRootPath(const std::wstring& normalized_path);

// True when `path` lies below `root` (not equal to it), compared without
// regard to case. Both are normalized first; a bad path is never inside.
bool IsStrictlyInside(const std::wstring& path, const std::wstring& root);

// The part of `path` below `root` ("C:\r\a\b" in "C:\r" -> "a\b"); no value
// unless it is strictly inside.
std::optional<std::wstring> PartBelow(const std::wstring& path, const std::wstring& root);

// A path the system reports for an open object ("\\?\C:\a", "\\?\UNC\s\h\a"),
// normalized; no value for any other form.
std::optional<std::wstring> FromFinalPath(const std::wstring& final_path);

// The program's own path as the loader reports it. Wine reports a program
// started from a share as "UNC\srv\share\..."; that becomes "\\srv\share\...".
std::wstring FromModulePath(const std::wstring& module_path);

// A single component ("Brisvane.lnk", "brsvgw2"): no separators, nothing
// NormalizePath would refuse.
bool IsPlainName(const std::wstring& name);

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);

bool EndsWithIgnoringCase(const std::wstring& text, const std::wstring& end);

}  // namespace uninstaller
