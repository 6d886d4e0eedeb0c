// The text of the install log: one line per event, UTF-8, so that a support
// person can read it in any editor. No Windows here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace installer {

// UTF-16 text (paths, entry names) as UTF-8 on one line: control characters,
// unpaired surrogates and "%" itself become "%XX" / "%uXXXX", so no name can
// end a line or pass for another event.
std::string LogText(std::wstring_view text);

// "<at> ms  <step>[ <subject>]: <result> (<took> ms)" and CRLF.
std::string LogLine(uint64_t at_ms, std::wstring_view step, std::wstring_view subject,
                    std::wstring_view result, uint64_t took_ms);

// "0x00000700": how result codes are written.
std::wstring HexCode(uint32_t code);

}  // namespace installer
