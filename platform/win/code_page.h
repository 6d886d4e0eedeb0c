// Text in the system's ANSI code page, the one home of those conversions.
// Characters the code page cannot hold and bytes it cannot map come out as
// the system's own replacements.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring AnsiToWide(std::string_view bytes);
// No terminating zero is included.
std::string WideToAnsi(std::wstring_view text);

}  // namespace platform
