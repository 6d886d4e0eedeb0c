// Start-menu, desktop and taskbar shortcuts, each recorded for the uninstaller.
#pragma once

#include <string>

#include "installer/uninstall_items.h"

namespace installer {

// The client's start-menu shortcut with a desktop copy, then the
// uninstaller's start-menu shortcut; true when every link was saved.
bool CreateShortcuts(UninstallItems& items, const std::wstring& install_folder);

// Group and inner folder under the shell's Programs folder, one shortcut in
// it, optionally its desktop copy; false when a link was not saved.
bool CreateStartMenuShortcut(UninstallItems& items, const std::wstring& target,
                             const std::wstring& link_name, bool also_on_desktop);

// One shortcut with the target's folder as working folder and no arguments.
bool CreateShellLink(const std::wstring& target, const std::wstring& link_path);

// The pin shortcut in the install folder, pinned; the caller has checked
// that the system is Windows 7.
void PinToTaskbar(UninstallItems& items, const std::wstring& install_folder);

}  // namespace installer
