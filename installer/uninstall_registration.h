// The current user's uninstall entry and the list the uninstaller reads.
#pragma once

#include <string>

#include "installer/uninstall_items.h"

namespace installer {

// Records the key's item, then writes the values of
// HKCU\...\Uninstall\brsvgw2: the six of the entry, then the install
// folder and its size in KiB as the package left it.
void RegisterUninstallEntry(UninstallItems& items, const std::wstring& install_folder);

// Writes the items, in order, to install folder + "unist\unist.xml" through
// the system's XML DOM.
void WriteUninstallList(const UninstallItems& items, const std::wstring& install_folder);

}  // namespace installer
