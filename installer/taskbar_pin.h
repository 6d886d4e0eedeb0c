// Asking the shell to pin a shortcut to the taskbar.
#pragma once

#include <string>

namespace installer {

// Issues the "taskbarpin" verb on the link once; its outcome is the shell's.
// Returns what ShellExecuteW returned.
intptr_t IssueTaskbarPin(const std::wstring& link_path);

}  // namespace installer
