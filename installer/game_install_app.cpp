#include "installer/game_install_app.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "installer/archive/archive_sizes.h"
#include "installer/archive/package_extraction.h"
#include "installer/fault_handlers.h"
#include "installer/install_log.h"
#include "installer/install_log_text.h"
#include "installer/install_space.h"
#include "installer/install_rules.h"
#include "installer/process_check.h"
#include "installer/product.h"
#include "installer/program_start.h"
#include "platform/win/scoped.h"
#include "installer/shell_folders.h"
#include "installer/shortcuts.h"
#include "installer/telemetry/install_report.h"
#include "installer/uninstall_registration.h"
#include "platform/win/files.h"

namespace installer {
namespace {

void CreateFolderIfMissing(const std::wstring& path) {
  // One level; the result is not used.
  if (!platform::PathExists(path)) (void)CreateDirectoryW(path.c_str(), nullptr);
}

// The folder or its nearest parent that exists: the disk the folder is on.
std::wstring ExistingFolderOf(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  while (!path.empty() && !platform::PathExists(path)) {
    const size_t cut = path.rfind(L'\\');
    path.resize(cut == std::wstring::npos ? 0 : cut);
  }
  return path.empty() ? path : path + L"\\";
}

std::wstring Kibibytes(uint64_t bytes) { return std::to_wstring(bytes / 1024) + L" KiB"; }

// An unresolved folder leaves "\gamenest" at the drive root; the run goes on.
std::wstring VendorFolder() { return GetShellFolder(CSIDL_APPDATA) + L"\\" + kVendorFolderName; }

}  // namespace

std::wstring InstallFolderPath() { return VendorFolder() + L"\\" + kGameFolderName + L"\\"; }

std::wstring PrepareInstallFolder() {
  const std::wstring vendor = VendorFolder();
  CreateFolderIfMissing(vendor);
  const std::wstring folder = vendor + L"\\" + kGameFolderName;
  CreateFolderIfMissing(folder);
  return folder + L"\\";
}

bool CGameInstallApp::InitInstance() {
  InstallFaultHandlers();
  platform::ScopedOle ole;
  RunInstallFlow();
  return true;
}

void CGameInstallApp::RunInstallFlow() {
  InstallLog log;
  if (!HasRoomToInstall(log, InstallFolderPath())) {
    log.Line(L"end");
    return;
  }
  uint64_t at = log.Now();
  const std::wstring install_folder = PrepareInstallFolder();
  log.Step(L"install folder", install_folder,
           platform::PathExists(install_folder) ? L"ok" : L"missing", at);
  const std::wstring client_path = install_folder + kClientExe;
  const std::wstring package_path = install_folder + kPackageInstallerExe;
  const std::wstring archive_path = install_folder + kArchiveFile;
  const bool first_install = !platform::PathExists(client_path);
  log.Line(first_install ? L"first install" : L"client present: re-install");

  ArchiveExtraction extraction;
  // Only a package that this run unpacked whole is started.
  bool package_unpacked = false;
  at = log.Now();
  const bool saved = SavePackageArchive(archive_path);
  log.Step(L"write archive", archive_path, saved ? L"ok" : L"failed, not unpacked", at);
  if (saved) {
    at = log.Now();
    uint64_t entry_at = at;
    const bool walked = ExtractArchive(
        install_folder, extraction, archive_path, [&](const ArchiveExtraction& done) {
          if (_wcsicmp(done.entry.name, kPackageInstallerExe) == 0) {
            package_unpacked = done.result == archive::kOk;
          }
          log.Step(L"unpack", done.entry.name, HexCode(done.result), entry_at);
          entry_at = log.Now();
        });
    log.Step(L"unpack archive", L"", walked ? L"done" : L"failed " + HexCode(extraction.result),
             at);
  }
  at = log.Now();
  const bool archive_deleted = DeleteFileW(archive_path.c_str()) != FALSE;
  log.Step(L"delete archive", L"", archive_deleted ? L"ok" : L"failed", at);

  at = log.Now();
  // The client is started only when this run's package placed it whole.
  bool client_placed = false;
  if (IsProcessRunning(kPackageInstallerExe)) {
    log.Step(L"package installer", L"", L"already running, not started", at);
  } else if (!package_unpacked) {
    (void)DeleteFileW(package_path.c_str());
    log.Step(L"package installer", L"", L"not unpacked whole, not started", at);
  } else {
    const PackageRun run = RunPackageInstaller(package_path, install_folder);
    client_placed = run.started && run.exit_code == 0;
    log.Step(L"package installer", L"",
             run.started ? L"exit code " + std::to_wstring(run.exit_code)
                         : L"start failed, error " + std::to_wstring(run.start_error),
             at);
  }
  if (IsWindows7(QueryOsVersion())) {
    at = log.Now();
    PinToTaskbar(uninstall_items_, install_folder);
    log.Step(L"taskbar pin", L"", L"done", at);
  }
  at = log.Now();
  CreateShortcuts(uninstall_items_, install_folder);
  log.Step(L"shortcuts", L"", L"done", at);
  at = log.Now();
  RegisterUninstallEntry(uninstall_items_, install_folder);
  log.Step(L"uninstall entry", L"", L"done", at);
  AddUninstallItem(uninstall_items_, client_path, kItemFile);

  const InstallerIdentity identity = IdentityFromModulePath(platform::ModulePath());
  log.Line(L"uid \"" + identity.uid + L"\", filename \"" + identity.filename + L"\"");
  at = log.Now();
  const int settings_failed =
      WriteSettings(install_folder + kSettingsFile, identity.uid, identity.filename);
  log.Step(L"settings", L"",
           settings_failed == 0 ? L"ok" : std::to_wstring(settings_failed) + L" writes failed", at);
  SendReport(log, identity.uid, L"1");

  at = log.Now();
  if (IsProcessRunning(kClientExe)) {
    log.Step(L"client", L"", L"already running, not started", at);
  } else if (!client_placed) {
    log.Step(L"client", L"", L"not placed whole by this run, not started", at);
  } else {
    log.Step(L"client", L"", StartClient(client_path, install_folder), at);
  }

  at = log.Now();
  AddClosingUninstallItems(uninstall_items_, install_folder, identity.uid);
  WriteUninstallList(uninstall_items_, install_folder);
  log.Step(L"uninstall list", L"", L"done", at);
  SendReport(log, identity.uid, L"2");
  if (first_install) SendReport(log, identity.uid, L"3");
  log.Line(L"end");
}

bool CGameInstallApp::HasRoomToInstall(InstallLog& log, const std::wstring& install_folder) {
  const uint64_t at = log.Now();
  const std::string_view archive = PackageArchiveBytes();
  std::vector<uint64_t> entries;
  (void)archive::EntrySizes(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(),
                            &entries);  // an unreadable archive is not unpacked either
  const uint64_t needed = InstallSpaceNeeded(archive.size(), entries, PackagePlacedBytes());
  const std::wstring disk = ExistingFolderOf(install_folder);
  ULARGE_INTEGER free_bytes = {};
  if (!GetDiskFreeSpaceExW(disk.empty() ? nullptr : disk.c_str(), &free_bytes, nullptr, nullptr)) {
    log.Step(L"disk space", disk, L"unknown, needs " + Kibibytes(needed), at);
    return true;
  }
  const std::wstring sizes =
      L"needs " + Kibibytes(needed) + L", has " + Kibibytes(free_bytes.QuadPart);
  if (free_bytes.QuadPart >= needed) {
    log.Step(L"disk space", disk, sizes, at);
    return true;
  }
  log.Step(L"disk space", disk, L"short, nothing changed: " + sizes, at);
  (void)MessageBoxW(nullptr, SpaceShortMessage(needed, free_bytes.QuadPart).c_str(), kTitle,
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}

void CGameInstallApp::SendReport(InstallLog& log, const std::wstring& uid, const wchar_t* step) {
  const uint64_t at = log.Now();
  const int code = SendInstallReport(uid, kGameCode, step);
  const wchar_t* said = code == 0 ? L"sent" : code == 2 ? L"timed out" : L"failed";
  log.Step(L"report", step, std::to_wstring(code) + L" " + said, at);
}

CGameInstallApp::PackageRun CGameInstallApp::RunPackageInstaller(
    const std::wstring& package_path, const std::wstring& install_folder) {
  // The package's folder switch: last, unquoted, spaces and trailing "\" kept.
  const std::wstring parameters = L"/D=" + install_folder;
  PackageRun run;
  HANDLE started = nullptr;  // none after a failed start: nothing to wait for
  (void)StartRegularFile(nullptr, package_path, parameters.c_str(), nullptr, SW_SHOW, &started);
  if (!started) run.start_error = GetLastError();
  platform::ScopedHandle process(started);
  if (process) {
    WaitForSingleObject(process.get(), INFINITE);
    run.started = GetExitCodeProcess(process.get(), &run.exit_code) != FALSE;
  }
  (void)DeleteFileW(package_path.c_str());
  return run;
}

int CGameInstallApp::WriteSettings(const std::wstring& settings_path, const std::wstring& uid,
                                   const std::wstring& filename) {
  const struct {
    const wchar_t* key;
    std::wstring value;
  } writes[] = {
      {L"key", L""},       {L"uid", uid},        {L"start", L"0"},
      {L"gid", L"435"},    {L"Install", L""},    {L"DName", L""},
      {L"hotkey", L"121"}, {L"hotName", L"F10"}, {L"filename", filename},
  };
  int failed = 0;
  for (const auto& w : writes) {
    if (!WritePrivateProfileStringW(kGameCode, w.key, w.value.c_str(), settings_path.c_str())) {
      ++failed;
    }
  }
  return failed;
}

std::wstring CGameInstallApp::StartClient(const std::wstring& client_path,
                                          const std::wstring& install_folder) {
  // The installer does not wait for the client.
  const intptr_t code =
      StartRegularFile(L"open", client_path, nullptr, install_folder.c_str(), SW_SHOW);
  return code > 32 ? L"started" : L"start failed, code " + std::to_wstring(code);
}

}  // namespace installer
