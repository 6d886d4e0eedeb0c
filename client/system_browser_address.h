// Which popup addresses the login window may hand to the system's browser.
#pragma once

#include <cstddef>
#include <string_view>

namespace client {

// Only absolute http: or https: addresses with a host, and nothing that could
// break out of the handler's quoted command line (blanks, quotes, control
// characters, backslashes). Everything else (file:, UNC paths, program names,
// other schemes) would let a page start programs or open files.
// Longer addresses are refused too: Windows' URL limit, and the shell was
// seen to overflow its stack on long ones.
constexpr size_t kMaxSystemBrowserAddress = 2048;
bool IsSystemBrowserAddress(std::wstring_view address);

}  // namespace client
