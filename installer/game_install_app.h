// The installer's application object and its install flow.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "installer/app_base.h"
#include "installer/install_log.h"
#include "installer/install_rules.h"
#include "installer/package_files.h"
#include "installer/report_queue.h"
#include "installer/uninstall_items.h"

namespace installer {

class CGameInstallApp : public CAppBase {
 public:
  // False when the run did not end with a whole installation.
  bool InitInstance() override;

 private:
  // Where a run stopped, for what the player is told.
  enum class Stop { kNone, kToldAlready, kBeforeSwap, kClientRunning, kAfterSwap };
  struct Run {
    std::wstring install;  // the live install folder, "\"-terminated
    std::wstring staging;  // this run's new files, inside it
    std::wstring backup;   // the replaced files while the swap runs
    std::wstring marker;   // present while a run is under way
    std::vector<PackageFile> package_files;
    std::vector<std::wstring> swapped;  // relative paths taken from staging
    InstallerIdentity identity;
    bool first_install = false;
  };

  bool RunInstallFlow();
  Stop InstallSteps(InstallLog& log, ReportQueue& reports, Run& run);
  // The log's last line says the outcome; a failed run tells the player once.
  bool Ended(InstallLog& log, Stop stop);
  // Keeps why the run stops, for that line; returns false.
  bool Failed(const std::wstring& why);

  bool ResolveInstallFolder(InstallLog& log, Run& run);
  bool FitsInPathLimit(InstallLog& log, const Run& run);
  // Whether the disk takes a whole installation; if not, the player is told
  // once and nothing is written.
  bool HasRoomToInstall(InstallLog& log, const std::wstring& install_folder);
  bool PrepareFolders(InstallLog& log, Run& run);
  bool BeginRun(InstallLog& log, Run& run);
  bool StagePackage(InstallLog& log, Run& run);
  bool RunPackageInstaller(InstallLog& log, const Run& run);
  bool CheckStaged(InstallLog& log, const Run& run);
  bool CloseRunningClient(InstallLog& log, const Run& run);
  bool SwapIn(InstallLog& log, Run& run);
  bool WriteSettingsStep(InstallLog& log, const Run& run);
  void StartClient(InstallLog& log, const Run& run);
  void MakeShortcuts(InstallLog& log, const Run& run);
  bool WriteListAndEntry(InstallLog& log, const Run& run);
  void EndRun(InstallLog& log, const Run& run);

  UninstallItems uninstall_items_;
  std::wstring failure_;  // why the run stopped, for the log's last line
};

// "<roaming app data>\gamenest\brsvgw2\"; empty when the shell cannot
// resolve the application-data folder.
std::wstring InstallFolderPath();

}  // namespace installer
