// Shortcuts when the shell cannot name its folders, under Wine: the shell
// reads the folders' settings from this process's own copy of the user's
// registry, so no other test sees the change.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "installer/shell_folders.h"
#include "installer/shortcuts.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace {

constexpr wchar_t kFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";

// HKEY_CURRENT_USER of this process replaced by a key of its own in which
// the programs and desktop folders are relative paths.
class RelativeShellFolders {
 public:
  RelativeShellFolders() {
    name_ = L"Software\\OrvelShortcutTest-" + std::to_wstring(GetCurrentProcessId());
    if (RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &root_, nullptr) != ERROR_SUCCESS) {
      return;
    }
    for (const wchar_t* key : {L"User Shell Folders", L"Shell Folders"}) {
      HKEY folders = nullptr;
      if (RegCreateKeyExW(root_, (std::wstring(kFolders) + key).c_str(), 0, nullptr, 0,
                          KEY_ALL_ACCESS, nullptr, &folders, nullptr) != ERROR_SUCCESS) {
        return;
      }
      for (const wchar_t* value : {L"Programs", L"Desktop"}) {
        const std::wstring data = std::wstring(L"nowhere-") + value;
        (void)RegSetValueExW(folders, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
      }
      RegCloseKey(folders);
    }
    overridden_ = RegOverridePredefKey(HKEY_CURRENT_USER, root_) == ERROR_SUCCESS;
  }
  ~RelativeShellFolders() {
    if (overridden_) (void)RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (root_) RegCloseKey(root_);
    (void)RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
  }
  bool ok() const { return overridden_; }

 private:
  std::wstring name_;
  HKEY root_ = nullptr;
  bool overridden_ = false;
};

TEST(ShortcutPlaces, UnresolvedShellFoldersGetNoLink) {
  platform::ScopedCom com;
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring current =
      std::wstring(temp) + L"shortcut-places-" + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(platform::CreateFolderTree(current));
  ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
  {
    RelativeShellFolders folders;
    ASSERT_TRUE(folders.ok());
    ASSERT_EQ(installer::GetShellFolder(CSIDL_PROGRAMS), L"");
    ASSERT_EQ(installer::GetShellFolder(CSIDL_DESKTOP), L"");

    installer::UninstallItems items;
    EXPECT_FALSE(installer::CreateStartMenuShortcut(items, L"C:\\windows\\notepad.exe",
                                                    L"Brisvane.lnk", true));
    EXPECT_TRUE(items.empty());
  }
  // Neither in the current folder nor at its drive's root.
  for (const std::wstring& place : {current + L"\\", std::wstring(L"\\")}) {
    EXPECT_FALSE(platform::PathExists(place + L"Brisvane")) << place;
    EXPECT_FALSE(platform::PathExists(place + L"Brisvane.lnk")) << place;
    (void)DeleteFileW((place + L"Brisvane\\Brisvane\\Brisvane.lnk").c_str());
    (void)RemoveDirectoryW((place + L"Brisvane\\Brisvane").c_str());
    (void)RemoveDirectoryW((place + L"Brisvane").c_str());
    (void)DeleteFileW((place + L"Brisvane.lnk").c_str());
  }
  (void)SetCurrentDirectoryW(temp);
  (void)RemoveDirectoryW(current.c_str());
}

}  // namespace
