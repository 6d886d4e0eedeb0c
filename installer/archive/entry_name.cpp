#include "installer/archive/entry_name.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/path/paths.h"
#include "platform/text/utf.h"

namespace archive {
namespace {

using platform::IsPathSeparator;

bool IsDotsAndSpacesParent(std::wstring_view segment) {
  size_t dots = 0;
  for (wchar_t c : segment) {
    if (c == L'.') {
      ++dots;
    } else if (c != L' ') {
      return false;
    }
  }
  // A single dot is the folder itself and passes; "..", "..." and ". ." do not.
  return dots >= 2;
}

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

bool EqualsUpper(std::wstring_view text, std::wstring_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

// Windows maps these names to devices whatever the extension or folder.
bool IsDeviceName(std::wstring_view segment) {
  // Only the text before the first dot counts, without trailing spaces: "nul.tar.gz" and "CON
  // .txt" both match.
  std::wstring_view stem = segment.substr(0, segment.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (EqualsUpper(stem, device)) return true;
  }
  if (stem.size() != 4) return false;
  const bool port =
      EqualsUpper(stem.substr(0, 3), L"COM") || EqualsUpper(stem.substr(0, 3), L"LPT");
  // The superscript digits one, two and three count as port numbers too.
  const wchar_t digit = stem[3];
  return port &&
         ((digit >= L'1' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3);
}

}  // namespace

std::wstring DecodeEntryName(std::string_view bytes) {
  const std::u16string units = platform::Utf8ToUtf16(bytes.substr(0, bytes.find('\0')));
  size_t keep = std::min(units.size(), kNameUnits - 1);
  // A pair cut by the limit is left out whole.
  if (keep < units.size() && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  return std::wstring(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(keep));
}

std::wstring CleanEntryName(std::wstring name) {
  static constexpr std::array<std::wstring_view, 4> kParentParts = {L"\\..\\", L"\\../", L"/../",
                                                                    L"/..\\"};
  for (;;) {
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
      continue;
    }
    if (!name.empty() && IsPathSeparator(name[0])) {
      name.erase(0, 1);
      continue;
    }
    bool cut = false;
    for (std::wstring_view part : kParentParts) {
      const size_t at = name.find(part);
      if (at != std::wstring::npos) {
        name.erase(0, at + part.size());
        cut = true;
        break;
      }
    }
    if (!cut) return name;
  }
}

bool IsSafeEntryName(std::wstring_view name) {
  if (!name.empty() && IsPathSeparator(name[0])) return false;
  if (name.size() >= 2 && name[1] == L':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsPathSeparator(name[end])) ++end;
    const std::wstring_view segment = name.substr(start, end - start);
    // A colon left after cleaning names a device ("NUL:") or a stream ("a:s").
    if (segment.find(L':') != std::wstring_view::npos) return false;
    if (IsDotsAndSpacesParent(segment) || IsDeviceName(segment)) return false;
    start = end + 1;
  }
  return true;
}

EntryPath SplitEntryPath(const std::wstring& name) {
  std::wstring file = platform::LastComponent(name);
  return {name.substr(0, name.size() - file.size()), std::move(file)};
}

}  // namespace archive
