// Which paths the uninstaller may touch: plain local paths strictly inside
// one of the folders an installation writes to.
#pragma once

#include <optional>
#include <string>

namespace uninstaller {

// "C:/a//b\" -> "C:\a\b". No value for anything that is not a plain absolute
// drive path: relative, UNC or device paths, wildcards, streams, "." or ".."
// components, components Windows would silently trim (trailing dot or space).
std::optional<std::wstring> NormalizeLocalPath(const std::wstring& path);

// True when `path` lies below `root` (not equal to it), compared without
// regard to case. Both are normalized first; a bad path is never inside.
bool IsStrictlyInside(const std::wstring& path, const std::wstring& root);

// The last component of a normalized path ("C:\a\brsvgw2" -> "brsvgw2").
std::wstring LastComponent(const std::wstring& normalized_path);

// A single component ("Brisvane.lnk", "brsvgw2"): no separators, nothing
// NormalizeLocalPath would refuse.
bool IsPlainName(const std::wstring& name);

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace uninstaller
