/*
 * Turns the name bytes of an entry into a relative path and judges whether that path may be used.
 * Decoding comes first, cleaning then strips what leads out of the base folder, and the final test
 * works on the cleaned text. The test is needed as well because cleaning only cuts parent parts
 * enclosed by separators: "a\.." passes through it unchanged and is refused by the test.
 */
#include "installer/archive/entry_name.h"

#include <array>
#include <cstdint>

namespace archive {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Decodes one code point at bytes[*pos]; malformed input yields U+FFFD and
// consumes the longest valid-looking prefix, as the Windows converter does.
uint32_t NextCodePoint(std::string_view bytes, size_t* pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(*pos);
  ++*pos;
  if (lead < 0x80) return lead;
  size_t extra = 0;
  uint32_t cp = 0;
  uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  for (size_t i = 0; i < extra; ++i) {
    // The byte that breaks the sequence is not consumed, so decoding resumes with it: C3 41 gives
    // U+FFFD and then "A".
    if (*pos >= bytes.size() || (byte(*pos) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte(*pos) & 0x3F);
    ++*pos;
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80 gives
  // 0x110000, past the last code point.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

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
  bytes = bytes.substr(0, bytes.find('\0'));
  std::wstring name;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const uint32_t cp = NextCodePoint(bytes, &pos);
    const size_t units = cp >= 0x10000 ? 2 : 1;
    // With 258 units stored, a pair would make 260 and leave no room for the terminator, so the
    // name ends there.
    if (name.size() + units > kNameUnits - 1) break;
    if (units == 2) {
      // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
      name.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      name.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      name.push_back(static_cast<wchar_t>(cp));
    }
  }
  return name;
}

std::wstring CleanEntryName(std::wstring name) {
  static constexpr std::array<std::wstring_view, 4> kParentParts = {L"\\..\\", L"\\../", L"/../",
                                                                    L"/..\\"};
  // Every change restarts the checks, since a cut can expose a new drive or separator: "a\..\C:\x"
  // becomes "C:\x", "\x", then "x". Each pass shortens the name, so the loop ends.
  for (;;) {
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
      continue;
    }
    if (!name.empty() && IsSeparator(name[0])) {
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
  if (!name.empty() && IsSeparator(name[0])) return false;
  if (name.size() >= 2 && name[1] == L':') return false;
  size_t start = 0;
  // The bound includes size() so that the empty segment after a trailing separator, or of an empty
  // name, is visited too; it passes.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::wstring_view segment = name.substr(start, end - start);
    // A colon left after cleaning names a device ("NUL:") or a stream ("a:s").
    if (segment.find(L':') != std::wstring_view::npos) return false;
    if (IsDotsAndSpacesParent(segment) || IsDeviceName(segment)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace archive
