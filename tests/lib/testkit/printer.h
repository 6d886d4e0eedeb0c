// What test programs print and record: UTF-8 lines, each written in one call
// so the lines of programs writing at once never mix.
#pragma once

#include <string>
#include <string_view>

namespace testkit {

// `line` and "\n" on standard output in one write, unbuffered (a test may
// read it while the program goes on).
void PrintLine(std::string_view utf8);
void PrintLine(std::wstring_view line);

// Appends `utf8` and "\n" to `file`, created when missing; false when
// it cannot be opened or the write falls short.
bool AppendLine(const std::wstring& file, std::string_view utf8);

}  // namespace testkit
