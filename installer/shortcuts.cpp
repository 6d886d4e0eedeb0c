#include "installer/shortcuts.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

#include "installer/install_rules.h"
#include "installer/product.h"
#include "platform/win/scoped.h"
#include "installer/shell_folders.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/os_version.h"
#include "installer/taskbar_pin.h"

namespace installer {
namespace {

bool MakeLinkObject(platform::ComPtr<IShellLinkW>& link) {
  return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.receive_void()));
}

}  // namespace

bool CreateShortcuts(UninstallItems& items, const std::wstring& install_folder) {
  const bool client = CreateStartMenuShortcut(items, platform::JoinPath(install_folder, kClientExe),
                                              std::wstring(kTitle) + L".lnk", true);
  return CreateStartMenuShortcut(items, platform::JoinPath(install_folder, kUninstallerExe),
                                 std::wstring(L"\u5378\u8F7D") + kTitle + L".lnk", false) &&
         client;
}

bool CreateStartMenuShortcut(UninstallItems& items, const std::wstring& target,
                             const std::wstring& link_name, bool also_on_desktop) {
  platform::ComPtr<IShellLinkW> link;
  if (!MakeLinkObject(link)) return false;
  platform::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void()))) return false;

  link->SetPath(target.c_str());
  // A shell folder that cannot be resolved gets no link: joined to nothing,
  // the link would land in whatever folder is current.
  bool saved = false;
  // The shell's own Programs folder: "程序" on Chinese XP, "Programs" on disk
  // everywhere since Vista; a literal "\程序\" exists nowhere else.
  if (const std::wstring programs = GetShellFolder(CSIDL_PROGRAMS); !programs.empty()) {
    const std::wstring group = platform::JoinPath(programs, kTitle);
    const std::wstring inner = platform::JoinPath(group, kTitle);
    // Group and inner folder, never the shell's own; one that cannot be
    // made fails the save.
    (void)platform::CreateFolderTree(inner, group.size() - std::wcslen(kTitle));
    const std::wstring link_path = platform::JoinPath(inner, link_name);
    saved = SUCCEEDED(file->Save(link_path.c_str(), TRUE));
    AddUninstallItem(items, link_path, kItemFile);
    AddUninstallItem(items, inner, kItemFolder);
    AddUninstallItem(items, group, kItemFolder);
  }

  if (also_on_desktop) {
    const std::wstring desktop = GetShellFolder(CSIDL_DESKTOP);
    const std::wstring desktop_link = platform::JoinPath(desktop, link_name);
    saved = !desktop.empty() && SUCCEEDED(file->Save(desktop_link.c_str(), TRUE)) && saved;
    if (!desktop.empty()) AddUninstallItem(items, desktop_link, kItemFile);
  }
  return saved;
}

bool CreateShellLink(const std::wstring& target, const std::wstring& link_path) {
  platform::ScopedCom com;
  platform::ComPtr<IShellLinkW> link;
  if (!MakeLinkObject(link)) return false;
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(platform::FolderOf(target).c_str());
  link->SetArguments(L"");
  platform::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void()))) return false;
  return SUCCEEDED(file->Save(link_path.c_str(), TRUE));
}

void PinToTaskbar(UninstallItems& items, const std::wstring& install_folder) {
  if (!PinAllowedByVersion(platform::QueryOsVersion())) return;
  const std::wstring link_name = std::wstring(kTitle) + L".lnk";
  const std::wstring link_path = platform::JoinPath(install_folder, link_name);
  (void)CreateShellLink(platform::JoinPath(install_folder, kClientExe),
                        link_path);  // pinned either way
  (void)IssueTaskbarPin(link_path);  // the shell's affair
  AddUninstallItem(items, link_name, kItemPinnedLink);
}

}  // namespace installer
