#include "installer/game_install_app.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "installer/archive/package_extraction.h"
#include "installer/fault_handlers.h"
#include "installer/installer_name.h"
#include "installer/os_version.h"
#include "installer/process_check.h"
#include "installer/product.h"
#include "installer/program_start.h"
#include "installer/scoped_win.h"
#include "installer/shell_folders.h"
#include "installer/shortcuts.h"
#include "installer/telemetry/install_report.h"
#include "installer/uninstall_registration.h"

namespace installer {
namespace {

void CreateFolderIfMissing(const std::wstring& path) {
  if (!PathExists(path)) (void)CreateDirectoryW(path.c_str(), nullptr);  // result not used
}

}  // namespace

std::wstring PrepareInstallFolder() {
  // An unresolved folder leaves "\gamenest" at the drive root; the run goes on.
  std::wstring folder = GetShellFolder(CSIDL_APPDATA) + L"\\" + kVendorFolderName;
  CreateFolderIfMissing(folder);
  folder += L"\\";
  folder += kGameFolderName;
  CreateFolderIfMissing(folder);
  return folder + L"\\";
}

bool CGameInstallApp::InitInstance() {
  InstallFaultHandlers();
  ScopedOleInit ole;
  RunInstallFlow();
  return true;
}

void CGameInstallApp::RunInstallFlow() {
  const std::wstring install_folder = PrepareInstallFolder();
  const std::wstring client_path = install_folder + kClientExe;
  const std::wstring package_path = install_folder + kPackageInstallerExe;
  const std::wstring archive_path = install_folder + kArchiveFile;
  const bool first_install = !PathExists(client_path);

  ArchiveExtraction extraction;
  (void)SavePackageArchive(archive_path);
  (void)ExtractArchive(install_folder, extraction, archive_path);
  (void)DeleteFileW(archive_path.c_str());

  if (!IsProcessRunning(kPackageInstallerExe)) {
    RunPackageInstaller(package_path, install_folder);
  }
  if (IsWindows7(QueryOsVersion())) PinToTaskbar(uninstall_items_, install_folder);
  CreateShortcuts(uninstall_items_, install_folder);
  RegisterUninstallEntry(uninstall_items_, install_folder);
  AddUninstallItem(uninstall_items_, client_path, kItemFile);

  const InstallerIdentity identity = IdentityFromModulePath(GetOwnModulePath());
  WriteSettings(install_folder + kSettingsFile, identity.uid, identity.filename);
  SendInstallReport(identity.uid, kGameCode, L"1");
  if (!IsProcessRunning(kClientExe)) StartClient(client_path, install_folder);

  AddClosingUninstallItems(uninstall_items_, install_folder, identity.uid);
  WriteUninstallList(uninstall_items_, install_folder);
  SendInstallReport(identity.uid, kGameCode, L"2");
  if (first_install) SendInstallReport(identity.uid, kGameCode, L"3");
}

void CGameInstallApp::RunPackageInstaller(const std::wstring& package_path,
                                          const std::wstring& install_folder) {
  // The package's folder switch: last, unquoted, spaces and trailing "\" kept.
  const std::wstring parameters = L"/D=" + install_folder;
  HANDLE started = nullptr;  // none after a failed start: nothing to wait for
  (void)StartRegularFile(nullptr, package_path, parameters.c_str(), nullptr, SW_SHOW, &started);
  ScopedHandle process(started);
  if (process) WaitForSingleObject(process.get(), INFINITE);
  (void)DeleteFileW(package_path.c_str());
}

void CGameInstallApp::WriteSettings(const std::wstring& settings_path, const std::wstring& uid,
                                    const std::wstring& filename) {
  const struct {
    const wchar_t* key;
    std::wstring value;
  } writes[] = {
      {L"key", L""},       {L"uid", uid},        {L"start", L"0"},
      {L"gid", L"435"},    {L"Install", L""},    {L"DName", L""},
      {L"hotkey", L"121"}, {L"hotName", L"F10"}, {L"filename", filename},
  };
  for (const auto& w : writes) {
    (void)WritePrivateProfileStringW(kGameCode, w.key, w.value.c_str(), settings_path.c_str());
  }
}

void CGameInstallApp::StartClient(const std::wstring& client_path,
                                  const std::wstring& install_folder) {
  (void)StartRegularFile(L"open", client_path, nullptr, install_folder.c_str(),
                         SW_SHOW);  // the installer does not wait for the client
}

}  // namespace installer
