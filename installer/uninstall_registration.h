// The current user's uninstall entry and the list the uninstaller reads.
#pragma once

#include <string>

#include "installer/uninstall_items.h"

namespace installer {

// Records the key's item, then writes the six values of
// HKCU\...\Uninstall\brsvgw2.
void RegisterUninstallEntry(UninstallItems& items, const std::wstring& install_folder);

// Writes the items, in order, to install folder + "unist\unist.xml" through
// the system's XML DOM.
void WriteUninstallList(const UninstallItems& items, const std::wstring& install_folder);

}  // namespace installer
