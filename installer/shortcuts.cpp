#include "installer/shortcuts.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "installer/install_rules.h"
#include "installer/product.h"
#include "platform/win/scoped.h"
#include "installer/shell_folders.h"
#include "platform/win/files.h"
#include "installer/taskbar_pin.h"

namespace installer {
#include "platform/win/os_version.h"
namespace {

bool MakeLinkObject(platform::ComPtr<IShellLinkW>& link) {
  return SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.receive_void()));
}

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

bool CreateShortcuts(UninstallItems& items, const std::wstring& install_folder) {
  const bool client = CreateStartMenuShortcut(items, install_folder + kClientExe,
                                              std::wstring(kTitle) + L".lnk", true);
  return CreateStartMenuShortcut(items, install_folder + kUninstallerExe,
                                 std::wstring(L"\u5378\u8F7D") + kTitle + L".lnk", false) &&
         client;
}

bool CreateStartMenuShortcut(UninstallItems& items, const std::wstring& target,
                             const std::wstring& link_name, bool also_on_desktop) {
  platform::ComPtr<IShellLinkW> link;
  if (!MakeLinkObject(link)) return false;
  platform::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void()))) return false;

  // The shell's own Programs folder: "程序" on Chinese XP, "Programs" on disk
  // everywhere since Vista; a literal "\程序\" exists nowhere else.
  const std::wstring group = GetShellFolder(CSIDL_PROGRAMS) + L"\\" + kTitle;
  if (!platform::PathExists(group)) (void)CreateDirectoryW(group.c_str(), nullptr);
  const std::wstring inner = group + L"\\" + kTitle;
  (void)CreateDirectoryW(inner.c_str(), nullptr);  // exists on re-install

  link->SetPath(target.c_str());
  const std::wstring link_path = inner + L"\\" + link_name;
  bool saved = SUCCEEDED(file->Save(link_path.c_str(), TRUE));
  AddUninstallItem(items, link_path, kItemFile);
  AddUninstallItem(items, inner, kItemFolder);
  AddUninstallItem(items, group, kItemFolder);

  if (also_on_desktop) {
    const std::wstring desktop_link = GetShellFolder(CSIDL_DESKTOP) + L"\\" + link_name;
    saved = SUCCEEDED(file->Save(desktop_link.c_str(), TRUE)) && saved;
    AddUninstallItem(items, desktop_link, kItemFile);
  }
  return saved;
}

bool CreateShellLink(const std::wstring& target, const std::wstring& link_path) {
  platform::ScopedCom com;
  platform::ComPtr<IShellLinkW> link;
  if (!MakeLinkObject(link)) return false;
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(FolderOf(target).c_str());
  link->SetArguments(L"");
  platform::ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void()))) return false;
  return SUCCEEDED(file->Save(link_path.c_str(), TRUE));
}

void PinToTaskbar(UninstallItems& items, const std::wstring& install_folder) {
  if (!PinAllowedByVersion(platform::QueryOsVersion())) return;
  const std::wstring link_name = std::wstring(kTitle) + L".lnk";
  const std::wstring link_path = install_folder + link_name;
  (void)CreateShellLink(install_folder + kClientExe, link_path);  // pinned either way
  (void)IssueTaskbarPin(link_path);                               // the shell's affair
  AddUninstallItem(items, link_name, kItemPinnedLink);
}

}  // namespace installer
