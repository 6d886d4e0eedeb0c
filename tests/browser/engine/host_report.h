// Helpers of the engine test hosts. Reports: one line per event, appended to the file named by
// ORVEL_HOST_REPORT (sub-processes inherit it), each written with one call so lines never mix.
#pragma once

#include <string>

namespace host {

// "<pid> <event>\n"; nothing when the variable is not set.
void Report(const std::string& event);
// Milliseconds since this process was created.
long long MsSinceProcessStart();
// The value of "--name=value" on the command line (the last one given), "1"
// for a bare "--name", else `fallback`.
std::wstring SwitchValue(const std::wstring& name, const std::wstring& fallback);

}  // namespace host
