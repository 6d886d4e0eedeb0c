// Which popup addresses the login window may hand to the system's browser.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// Only absolute http: or https: addresses with a host, and nothing that could
// break out of the handler's quoted command line (blanks, quotes, control
// characters, backslashes). Everything else (file:, UNC paths, program names,
// other schemes) would let a page start programs or open files.
// Longer addresses are refused too: Windows' URL limit, and the shell was
// seen to overflow its stack on long ones.
constexpr size_t kMaxSystemBrowserAddress = 2048;
bool IsSystemBrowserAddress(std::wstring_view address);

// The hand-off runs in a helper process of this program, started with the
// switch and the address: whatever the system's shell does with an address
// (Wine's crashed on 1,000 to 2,048 characters) stays out of the client.
inline constexpr wchar_t kHandOffSwitch[] = L"--orvel-system-browser";
// The helper's command-line arguments (after the program) for `address`,
// which IsSystemBrowserAddress accepted: it needs no quoting beyond the pair.
std::wstring HandOffArguments(std::wstring_view address);
// The address when `args` (without the program) are a hand-off's: the
// switch, then one address that IsSystemBrowserAddress accepts.
std::optional<std::wstring> HandOffAddress(const std::vector<std::wstring>& args);

}  // namespace client
