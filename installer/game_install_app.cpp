#include "installer/game_install_app.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <utility>

#include "installer/archive/archive_sizes.h"
#include "installer/archive/package_extraction.h"
#include "installer/client_close.h"
#include "installer/fault_handlers.h"
#include "installer/install_log_text.h"
#include "installer/install_messages.h"
#include "installer/install_settings.h"
#include "installer/install_space.h"
#include "installer/install_staging.h"
#include "installer/process_check.h"
#include "installer/product.h"
#include "installer/program_start.h"
#include "installer/shell_folders.h"
#include "installer/shortcuts.h"
#include "installer/telemetry/install_report.h"
#include "installer/uninstall_registration.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/os_version.h"
#include "platform/win/scoped.h"

namespace installer {
namespace {

using Said = InstallLog::Said;

// A client asked to close shuts its engine down within a second or two.
constexpr DWORD kClientCloseWaitMs = 20000;
// Every report ends by its own deadline: the run's end waits for the three.
constexpr DWORD kReportsWaitMs = 3 * kMostReportTimeMs + 1000;

// The folder or its nearest parent that exists: the disk the folder is on.
std::wstring ExistingFolderOf(std::wstring path) {
  while (!path.empty() && !platform::PathExists(path)) {
    std::wstring up = platform::FolderOf(path);
    path = up == path ? std::wstring() : std::move(up);  // a missing root: no disk known
  }
  return platform::WithTrailingSeparator(path);
}

// The division rounds down, so 2047 bytes read as "1 KiB".
std::wstring Kibibytes(uint64_t bytes) { return std::to_wstring(bytes / 1024) + L" KiB"; }

std::wstring ErrorText(DWORD error) { return L"error " + std::to_wstring(error); }

std::vector<PackageFile> ListedPackageFiles() {
  std::vector<PackageFile> files;
  (void)ParsePackageFileList(PackageFileListBytes(), &files);  // none: nothing passes the check
  return files;
}

}  // namespace

std::wstring InstallFolderPath() {
  const std::wstring appdata = GetShellFolder(CSIDL_APPDATA);
  if (appdata.empty()) return L"";
  return platform::WithTrailingSeparator(
      platform::JoinPath(platform::JoinPath(appdata, kVendorFolderName), kGameFolderName));
}

bool CGameInstallApp::InitInstance() {
  InstallFaultHandlers();
  platform::ScopedOle ole;
  return RunInstallFlow();
}

bool CGameInstallApp::RunInstallFlow() {
  InstallLog log;
  Run run;
  run.identity = IdentityFromModulePath(platform::ModulePath());
  ReportQueue reports(log, run.identity.uid);
  const Stop stop = InstallSteps(log, reports, run);
  // Whatever the run stopped at, its staging folder goes (what a package
  // that outlived its installer still holds goes with a later run).
  if (!run.staging.empty()) (void)RemoveFolderTree(run.staging);
  // The client is not waiting on this: it started once its files were in place.
  reports.Finish(kReportsWaitMs);
  if (stop == Stop::kNone) EndRun(log, run);
  return Ended(log, stop);
}

// The run, one line a step; each step logs itself and says whether the run
// can go on. A report is sent once the step it stands for has completed.
CGameInstallApp::Stop CGameInstallApp::InstallSteps(InstallLog& log, ReportQueue& reports,
                                                    Run& run) {
  if (!ResolveInstallFolder(log, run)) return Stop::kBeforeSwap;
  if (!FitsInPathLimit(log, run)) return Stop::kBeforeSwap;
  if (!HasRoomToInstall(log, run.install)) return Stop::kToldAlready;
  if (!PrepareFolders(log, run)) return Stop::kBeforeSwap;
  if (!BeginRun(log, run)) return Stop::kBeforeSwap;
  if (!StagePackage(log, run)) return Stop::kBeforeSwap;
  if (!CheckStaged(log, run)) return Stop::kBeforeSwap;
  if (!CloseRunningClient(log, run)) return Stop::kClientRunning;
  if (!SwapIn(log, run)) return Stop::kBeforeSwap;
  if (!WriteSettingsStep(log, run)) return Stop::kAfterSwap;
  reports.Send(L"1");
  StartClient(log, run);
  MakeShortcuts(log, run);
  if (!WriteListAndEntry(log, run)) return Stop::kAfterSwap;
  reports.Send(L"2");
  if (run.first_install) reports.Send(L"3");
  return Stop::kNone;
}

bool CGameInstallApp::Ended(InstallLog& log, Stop stop) {
  if (stop == Stop::kNone) {
    log.Line(L"end: installed");
    return true;
  }
  log.Line(L"end: not installed, " + failure_);
  if (stop != Stop::kToldAlready) {
    const bool unchanged = stop != Stop::kAfterSwap;
    (void)MessageBoxW(nullptr,
                      RunFailedMessage(unchanged, stop == Stop::kClientRunning, log.Path()).c_str(),
                      kTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
  return false;
}

bool CGameInstallApp::Failed(const std::wstring& why) {
  failure_ = why;
  return false;
}

bool CGameInstallApp::ResolveInstallFolder(InstallLog& log, Run& run) {
  run.install = InstallFolderPath();
  const bool resolved = !run.install.empty() && !GetShellFolder(CSIDL_PROGRAMS).empty() &&
                        !GetShellFolder(CSIDL_DESKTOP).empty();
  log.Step(L"shell folders", run.install, resolved ? L"ok" : L"not resolved, nothing written",
           log.Now());
  if (!resolved) return Failed(L"a shell folder cannot be resolved");
  run.staging = run.install + kStagingFolder + L"\\";
  run.backup = run.install + kBackupFolder + L"\\";
  run.marker = run.install + kRunMarker;
  run.package_files = ListedPackageFiles();
  return true;
}

bool CGameInstallApp::FitsInPathLimit(InstallLog& log, const Run& run) {
  // The client, the package and the shell take no longer paths.
  size_t longest = std::wstring(kPackageInstallerExe).size();
  for (const PackageFile& file : run.package_files) longest = std::max(longest, file.path.size());
  const size_t length = run.staging.size() + longest;
  const bool fits = length < MAX_PATH && !run.package_files.empty();
  log.Step(L"path length", L"",
           fits ? L"ok" : L"too long, " + std::to_wstring(length) + L" characters", log.Now());
  return fits || Failed(run.package_files.empty() ? L"the package list is unreadable"
                                                  : L"the install folder's path is too long");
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
  return Failed(L"disk space short");
}

bool CGameInstallApp::PrepareFolders(InstallLog& log, Run& run) {
  const Said made = log.Timed(L"install folder", run.install, [&] {
    // Each level in turn: a file named like one of them stops the run here.
    if (!platform::CreateFolderTree(run.install)) return Said{false, L"cannot be made"};
    if (!RestoreInterruptedSwap(run.install, run.backup)) {
      return Said{false, L"files of an interrupted run cannot be put back"};
    }
    // What an ended run left there; the package it ran ended with it.
    (void)RemoveFolderTree(run.staging);  // a remnant fails the create below
    if (!CreateDirectoryW(run.staging.c_str(), nullptr)) {
      return Said{false, L"staging folder cannot be made, " + ErrorText(GetLastError())};
    }
    return Said{true, L"ok"};
  });
  return made.ok || Failed(L"install folder: " + made.text);
}

bool CGameInstallApp::BeginRun(InstallLog& log, Run& run) {
  std::string marker;
  const bool found = platform::ReadWholeFile(run.marker, 64, &marker);
  run.first_install = IsFirstInstall(found, marker, platform::PathExists(run.install + kClientExe));
  if (found) log.Line(L"an earlier run did not complete");
  log.Line(run.first_install ? L"first install" : L"client present: re-install");
  // Until a run completes, the next one knows it is finishing this one.
  const std::string_view text = run.first_install ? kMarkerFirstInstall : kMarkerReinstall;
  const bool written = platform::WriteWholeFile(run.marker, text, FILE_ATTRIBUTE_HIDDEN) &&
                       platform::FlushFile(run.marker);
  log.Step(L"run marker", L"", written ? L"written" : L"not written", log.Now());
  return written || Failed(L"run marker not written");
}

bool CGameInstallApp::StagePackage(InstallLog& log, Run& run) {
  const std::wstring archive_path = run.staging + kArchiveFile;
  const Said saved = log.Timed(L"write archive", archive_path, [&] {
    return SavePackageArchive(archive_path) ? Said{true, L"ok"} : Said{false, L"failed"};
  });
  if (!saved.ok) return Failed(L"archive not written");
  bool unpacked_whole = true;
  ArchiveExtraction extraction;
  const Said unpacked = log.Timed(L"unpack archive", L"", [&] {
    uint64_t entry_at = log.Now();
    const bool walked =
        ExtractArchive(run.staging, extraction, archive_path, [&](const ArchiveExtraction& done) {
          const std::wstring name = done.entry.name;
          unpacked_whole =
              unpacked_whole && done.result == archive::kOk && IsSafeRelativePath(name);
          if (_wcsicmp(name.c_str(), kPackageInstallerExe) != 0) run.swapped.push_back(name);
          log.Step(L"unpack", name, HexCode(done.result), entry_at);
          entry_at = log.Now();
        });
    unpacked_whole = unpacked_whole && walked;
    return walked ? Said{unpacked_whole, L"done"}
                  : Said{false, L"failed " + HexCode(extraction.result)};
  });
  (void)DeleteFileW(archive_path.c_str());  // the staging folder goes anyway
  if (!unpacked.ok) return Failed(L"archive not unpacked whole");
  return RunPackageInstaller(log, run);
}

bool CGameInstallApp::RunPackageInstaller(InstallLog& log, const Run& run) {
  const std::wstring package_path = run.staging + kPackageInstallerExe;
  const Said ran = log.Timed(L"package installer", L"", [&] {
    // Silent, so no box or finish page of its own can wait on the player; the
    // folder switch last, unquoted, spaces and trailing "\" kept. Its exit
    // code is logged, not trusted: what it placed is checked next.
    const std::wstring parameters = L"/S /D=" + run.staging;
    // A job that ends the package with this program, so one that outlived an
    // ended installer never writes on while the next run cleans up.
    platform::ScopedHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                        sizeof(limits))) {
      job.Reset();
    }
    HANDLE started = nullptr;
    (void)StartRegularFile(nullptr, package_path, parameters.c_str(), nullptr, SW_SHOW, &started);
    if (!started) return Said{false, L"start failed, " + ErrorText(GetLastError())};
    platform::ScopedHandle process(started);
    // Windows 7 refuses a second job to a process that has one: it then runs
    // without, as before.
    if (job) (void)AssignProcessToJobObject(job.get(), process.get());
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return Said{false, L"exit code unknown"};
    return Said{true, L"exit code " + std::to_wstring(code)};
  });
  (void)DeleteFileW(package_path.c_str());
  return ran.ok || Failed(L"package installer " + ran.text);
}

bool CGameInstallApp::CheckStaged(InstallLog& log, const Run& run) {
  const Said checked = log.Timed(L"check files", L"", [&] {
    const std::wstring unlike = FirstUnlikeFile(run.staging, run.package_files);
    if (!unlike.empty()) return Said{false, L"missing or unlike: " + unlike};
    return Said{true, std::to_wstring(run.package_files.size()) + L" ok"};
  });
  return checked.ok || Failed(L"the package did not place every file whole");
}

bool CGameInstallApp::CloseRunningClient(InstallLog& log, const Run& run) {
  const Said closed = log.Timed(L"running client", L"", [&] {
    const ClientsClosed clients = CloseClientsOf(run.install + kClientExe, kClientCloseWaitMs);
    if (clients.running == 0) return Said{true, L"none"};
    return clients.all_ended ? Said{true, L"closed on request"} : Said{false, L"still running"};
  });
  return closed.ok || Failed(L"the client is running");
}

bool CGameInstallApp::SwapIn(InstallLog& log, Run& run) {
  for (const PackageFile& file : run.package_files) run.swapped.push_back(file.path);
  // The client last: a run ended midway leaves the old client in place,
  // which hands over to the update's installer again at its next start.
  std::stable_partition(run.swapped.begin(), run.swapped.end(), [](const std::wstring& path) {
    return _wcsicmp(path.c_str(), kClientExe) != 0;
  });
  const Said swapped = log.Timed(L"swap", L"", [&] {
    const SwapOutcome outcome = SwapIntoPlace(run.staging, run.install, run.backup, run.swapped);
    if (outcome.placed) return Said{true, std::to_wstring(run.swapped.size()) + L" files in place"};
    return Said{false, L"failed at " + outcome.failed_path + L", " + ErrorText(outcome.error) +
                           (outcome.rolled_back ? L", old files back in place"
                                                : L", old files kept aside for the next run")};
  });
  if (swapped.ok && !RemoveFolderTree(run.backup)) log.Line(L"old files: some left to remove");
  return swapped.ok || Failed(L"the new files could not take the old ones' place");
}

bool CGameInstallApp::WriteSettingsStep(InstallLog& log, const Run& run) {
  log.Line(L"uid \"" + run.identity.uid + L"\", filename \"" + run.identity.filename + L"\"");
  const Said written = log.Timed(L"settings", L"", [&] {
    return WriteInstallSettings(run.install + kSettingsFile, run.identity.uid,
                                run.identity.filename)
               ? Said{true, L"ok"}
               : Said{false, L"not written, the file is as it was"};
  });
  return written.ok || Failed(L"settings not written");
}

void CGameInstallApp::StartClient(InstallLog& log, const Run& run) {
  (void)log.Timed(L"client", L"", [&] {
    if (IsProcessRunning(kClientExe)) return std::wstring(L"already running, not started");
    // The installer does not wait for the client.
    const intptr_t code =
        StartRegularFile(L"open", run.install + kClientExe, nullptr, run.install.c_str(), SW_SHOW);
    return code > 32 ? std::wstring(L"started") : L"start failed, code " + std::to_wstring(code);
  });
}

void CGameInstallApp::MakeShortcuts(InstallLog& log, const Run& run) {
  if (IsWindows7(platform::QueryOsVersion())) {
    (void)log.Timed(L"taskbar pin", L"", [&] {
      PinToTaskbar(uninstall_items_, run.install);
      return std::wstring(L"requested");
    });
  }
  (void)log.Timed(L"shortcuts", L"", [&] {
    return CreateShortcuts(uninstall_items_, run.install) ? std::wstring(L"done")
                                                          : std::wstring(L"some not made");
  });
}

bool CGameInstallApp::WriteListAndEntry(InstallLog& log, const Run& run) {
  AddUninstallEntryItem(uninstall_items_);
  AddUninstallItem(uninstall_items_, run.install + kClientExe, kItemFile);
  AddClosingUninstallItems(uninstall_items_, run.install, run.identity.uid);
  // The list first: an entry without it could never be removed.
  const Said listed = log.Timed(L"uninstall list", L"", [&] {
    return WriteUninstallList(uninstall_items_, run.install) ? Said{true, L"done"}
                                                             : Said{false, L"not written"};
  });
  if (!listed.ok) return Failed(L"uninstall list not written");
  const Said entry = log.Timed(L"uninstall entry", L"", [&] {
    return RegisterUninstallEntry(run.install) ? Said{true, L"done"} : Said{false, L"not written"};
  });
  return entry.ok || Failed(L"uninstall entry not written");
}

void CGameInstallApp::EndRun(InstallLog& log, const Run& run) {
  if (!DeleteFileW(run.marker.c_str())) log.Line(L"run marker: not removed");
}

}  // namespace installer
