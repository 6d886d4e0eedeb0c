// The installer's application object and its install flow.
#pragma once

#include <string>

#include <windows.h>

#include "installer/app_base.h"
#include "installer/install_log.h"
#include "installer/uninstall_items.h"

namespace installer {

class CGameInstallApp : public CAppBase {
 public:
  bool InitInstance() override;

 private:
  struct PackageRun {
    bool started = false;  // it ran and ended with exit_code
    DWORD exit_code = 0;
    DWORD start_error = 0;
  };

  void RunInstallFlow();
  // Whether the disk takes a whole installation; if not, the player is told
  // once and nothing is written.
  bool HasRoomToInstall(InstallLog& log, const std::wstring& install_folder);
  PackageRun RunPackageInstaller(const std::wstring& package_path,
                                 const std::wstring& install_folder);
  // The number of keys that could not be written.
  int WriteSettings(const std::wstring& settings_path, const std::wstring& uid,
                    const std::wstring& filename);
  void SendReport(InstallLog& log, const std::wstring& uid, const wchar_t* step);
  // What became of the start, for the log.
  std::wstring StartClient(const std::wstring& client_path, const std::wstring& install_folder);

  UninstallItems uninstall_items_;
};

// "<roaming app data>\gamenest\brsvgw2\".
std::wstring InstallFolderPath();
// The same, created one level at a time.
std::wstring PrepareInstallFolder();

}  // namespace installer
