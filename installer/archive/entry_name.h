// Entry names: from the bytes stored in the archive to a relative path that
// stays under the base folder, and where that path puts the entry. Strings hold UTF-16 code units
// on every platform (wchar_t is wider than that off Windows, but only 16-bit units are stored).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace archive {

// The name field holds this many units including its terminator.
inline constexpr size_t kNameUnits = 260;

// UTF-8 to UTF-16 whatever the entry's flags say, stopping at a zero byte,
// ill-formed sequences as the one codec replaces them (platform/text/utf.h),
// at most kNameUnits - 1 units (never half a surrogate pair).
std::wstring DecodeEntryName(std::string_view bytes);

// Repeats until none applies: drop a leading drive part ("X:"), drop one
// leading "\" or "/", cut everything up to and including the first of
// "\..\", "\../", "/../", "/..\" (tried in that order).
std::wstring CleanEntryName(std::wstring name);

// False when the name could still resolve outside the base folder or onto a
// device: a leading separator or drive part, a ".." segment (or one of dots
// and spaces that Windows trims to it), a device name such as CON or COM1, a
// colon anywhere (a device or an alternate data stream).
bool IsSafeEntryName(std::wstring_view name);

// Where an entry goes under the base folder.
struct EntryPath {
  std::wstring folder;  // up to and including the last separator; may be empty
  std::wstring file;    // the rest; the whole name when there is no separator
};

EntryPath SplitEntryPath(const std::wstring& name);

}  // namespace archive
