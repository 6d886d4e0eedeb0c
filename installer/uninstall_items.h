// The list of everything an installation made, for the uninstaller.
#pragma once

#include <string>
#include <vector>

namespace installer {

enum UninstallItemType : int {
  kItemFile = 3,
  kItemFolder = 4,
  kItemTitle = 5,
  kItemPinnedLink = 6,
  kItemGameCode = 7,
  kItemUserId = 8,
  kItemUninstallKey = 9,
  kItemInstallFolderName = 10,
};

struct UninstallItem {
  std::wstring name;
  int type = 0;
};

using UninstallItems = std::vector<UninstallItem>;

// Appends {name, type}; an empty name adds nothing.
void AddUninstallItem(UninstallItems& items, const std::wstring& name, int type);

// The items recorded after the client has been started, in their fixed order.
void AddClosingUninstallItems(UninstallItems& items, const std::wstring& install_folder,
                              const std::wstring& uid);

}  // namespace installer
