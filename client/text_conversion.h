// Text conversions at the Win32 boundary of the client.
#pragma once

#include <string>
#include <string_view>

namespace client {

// UTF-8 to UTF-16; text that is not valid UTF-8 gives the empty string.
std::wstring Utf8ToWideStrict(std::string_view text);

// Bytes in the system's ANSI code page to UTF-16 (the system's replacement
// characters for bytes it cannot map).
std::wstring AnsiToWideSystem(std::string_view bytes);

std::string WideToUtf8(std::wstring_view text);

}  // namespace client
