// The installer's application object and its install flow.
#pragma once

#include <string>

#include "installer/app_base.h"
#include "installer/uninstall_items.h"

namespace installer {

class CGameInstallApp : public CAppBase {
 public:
  bool InitInstance() override;

 private:
  void RunInstallFlow();
  void RunPackageInstaller(const std::wstring& package_path, const std::wstring& install_folder);
  void WriteSettings(const std::wstring& settings_path, const std::wstring& uid,
                     const std::wstring& filename);
  void StartClient(const std::wstring& client_path, const std::wstring& install_folder);

  UninstallItems uninstall_items_;
};

// "<roaming app data>\gamenest\brsvgw2\", created one level at a time.
std::wstring PrepareInstallFolder();

}  // namespace installer
