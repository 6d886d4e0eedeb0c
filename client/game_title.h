// The game window's title, carried in the game address after a "|".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client {

// Converts bytes in the system's ANSI code page to UTF-16 (a seam, so the
// rule can be tested without Windows).
using AnsiToWide = std::wstring (*)(std::string_view bytes);

// Percent-decodes one narrowed title part: "%" reads the next (at most) two
// bytes as the C library's "%x" would (leading blanks and a sign allowed,
// stopping at the first non-hex byte) and appends the low 8 bits. A "%" whose
// two bytes hold no hex digit is kept as written, with those bytes. NUL
// bytes are dropped from the result.
std::string PercentDecodeTitlePart(std::string_view bytes);

// "address|first|second" -> "first-second", "address|only" -> "only-only";
// nullopt without any "|". Each part is narrowed to the low 8 bits of each
// unit, percent-decoded and converted with `to_wide`.
std::optional<std::wstring> GameTitleFromAddress(std::wstring_view address, AnsiToWide to_wide);

// The window text when the address carries no title.
inline constexpr wchar_t kDefaultGameTitle[] = L"Brisvane";

}  // namespace client
