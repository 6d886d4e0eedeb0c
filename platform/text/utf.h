// UTF-8 ⇄ UTF-16 for all three programs, one policy for ill-formed input:
// each maximal invalid subsequence (the longest start of a well-formed
// sequence, else one byte) becomes one U+FFFD, and the byte that ends it
// starts the next character; a lone surrogate becomes U+FFFD. Zero bytes and
// units are characters like any other. Portable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Wide text is UTF-16 on Windows and code points elsewhere; a native wide
// character that is no code point (a surrogate, past U+10FFFF) is U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::u16string WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(std::u16string_view utf16);

// True when the bytes hold no ill-formed sequence.
bool IsValidUtf8(std::string_view utf8);

}  // namespace platform
