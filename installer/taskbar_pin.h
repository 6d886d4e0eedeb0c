// Asking the shell to pin a shortcut to the taskbar, and to unpin it.
#pragma once

#include <string>

namespace installer {

// Issue the "taskbarpin" / "taskbarunpin" verb on the link once; the outcome
// is the shell's. Return what ShellExecuteW returned.
intptr_t IssueTaskbarPin(const std::wstring& link_path);
intptr_t IssueTaskbarUnpin(const std::wstring& link_path);

}  // namespace installer
