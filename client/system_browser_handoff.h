// The hand-off of an address to the system's browser, through a helper
// process of this program (system_browser_address.h says why).
#pragma once

#include <string>

namespace client {

// Client side, any thread: starts the helper for an address that
// IsSystemBrowserAddress accepted, and returns at once.
void StartSystemBrowserHandOff(const std::wstring& address);

// Helper side: the whole run of the helper process; its exit code.
int RunSystemBrowserHandOff(const std::wstring& address);

}  // namespace client
