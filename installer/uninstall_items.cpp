#include "installer/uninstall_items.h"

#include "installer/product.h"

namespace installer {

void AddUninstallItem(UninstallItems& items, const std::wstring& name, int type) {
  if (name.empty()) return;
  items.push_back({name, type});
}

void AddClosingUninstallItems(UninstallItems& items, const std::wstring& install_folder,
                              const std::wstring& uid) {
  AddUninstallItem(items, install_folder + L"config.ini", kItemFile);
  AddUninstallItem(items, install_folder + kNoticesFile, kItemFile);
  AddUninstallItem(items, install_folder + L"unist", kItemFolder);
  AddUninstallItem(items, install_folder + L"cef", kItemFolder);
  AddUninstallItem(items, install_folder + L"resources", kItemFolder);
  AddUninstallItem(items, install_folder + L"cef_temp", kItemFolder);
  AddUninstallItem(items, kTitle, kItemTitle);
  AddUninstallItem(items, kGameCode, kItemGameCode);
  AddUninstallItem(items, uid, kItemUserId);
  AddUninstallItem(items, kGameFolderName, kItemInstallFolderName);
}

}  // namespace installer
