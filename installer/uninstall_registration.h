// The current user's uninstall entry and the list the uninstaller reads.
#pragma once

#include <string>

#include "installer/uninstall_items.h"

namespace installer {

// Records the entry's item; the list holding it is written before the entry.
void AddUninstallEntryItem(UninstallItems& items);

// Writes the values of HKCU\...\Uninstall\brsvgw2: the six of the entry, then
// the install folder and its size in KiB as the installation left it; true
// when every one was written.
bool RegisterUninstallEntry(const std::wstring& install_folder);

// Writes the items, in order, through the system's XML DOM beside install
// folder + "unist\unist.xml", flushes it, reads it back and only then
// renames it into place: true when the list there is the whole new one.
bool WriteUninstallList(const UninstallItems& items, const std::wstring& install_folder);

}  // namespace installer
