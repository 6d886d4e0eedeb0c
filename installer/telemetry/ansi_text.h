// Conversions between the installer's wide text and the byte texts of the
// platform: the ANSI code page and UTF-8.
#pragma once

#include <string>

namespace telemetry {

// Wide text to the ANSI code page; the terminating zero is never included.
std::string ToAnsi(const std::wstring& text);

// A zero-terminated ANSI text to wide text.
std::wstring FromAnsi(const char* text);

// UTF-8 bytes to wide text; invalid sequences follow the platform's
// replacement rules.
std::wstring FromUtf8(const std::string& bytes);

}  // namespace telemetry
