// Reading the uninstall list file the installer wrote.
#pragma once

#include <string>

#include "installer/uninstall_items.h"

namespace uninstaller {

// Parses the XML text (UTF-8): a "unist" root of "Node" elements, each with a
// "Name" and a decimal "Type". A node without a valid type is skipped. False
// when the text is no such document.
bool ParseUninstallList(const std::string& xml, installer::UninstallItems& items);

}  // namespace uninstaller
