#include "installer/uninstaller/uninstall_actions.h"

#include <windows.h>

#include "installer/product.h"
#include "installer/scoped_win.h"
#include "installer/taskbar_pin.h"

namespace uninstaller {
namespace {

void DeleteOneFile(const std::wstring& path) {
  (void)SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only files too
  (void)DeleteFileW(path.c_str());
}

// Removes a folder and its content. A link or junction inside is removed
// itself; what it points to is never entered.
void DeleteTree(const std::wstring& folder) {
  DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const bool is_folder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        const bool is_link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (is_folder && !is_link) {
          DeleteTree(path);
        } else if (is_folder) {
          (void)RemoveDirectoryW(path.c_str());
        } else {
          DeleteOneFile(path);
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
  }
  (void)RemoveDirectoryW(folder.c_str());
}

void DeleteUninstallKey(const std::wstring& name) {
  const std::wstring subkey = std::wstring(installer::kUninstallKeyParent) + name;
  (void)RegDeleteKeyW(HKEY_CURRENT_USER, subkey.c_str());  // only a key without subkeys
}

}  // namespace

void CarryOutPlan(const UninstallPlan& plan) {
  for (const PlannedStep& step : plan.steps) {
    switch (step.kind) {
      case StepKind::kUnpinFromTaskbar:
        if (GetFileAttributesW(step.target.c_str()) != INVALID_FILE_ATTRIBUTES) {
          (void)installer::IssueTaskbarUnpin(step.target);  // the shell's affair, as the pin
        }
        break;
      case StepKind::kDeleteFile:
        DeleteOneFile(step.target);
        break;
      case StepKind::kDeleteTree:
        DeleteTree(step.target);
        break;
      case StepKind::kDeleteEmptyFolder:
        (void)RemoveDirectoryW(step.target.c_str());  // fails while anything is inside
        break;
      case StepKind::kDeleteUninstallKey:
        DeleteUninstallKey(step.target);
        break;
    }
  }
}

void RemoveSelf(const std::wstring& own_path, const std::wstring& install_folder,
                bool remove_install_folder) {
  if (DeleteFileW(own_path.c_str())) {
    if (remove_install_folder) (void)RemoveDirectoryW(install_folder.c_str());
    return;
  }
  // Windows keeps a running image: cmd deletes it once this process is gone.
  // Paths cmd would expand or split are left alone rather than mangled.
  if (own_path.find_first_of(L"%\"^") != std::wstring::npos ||
      install_folder.find_first_of(L"%\"^") != std::wstring::npos) {
    return;
  }
  wchar_t system[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(system, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  std::wstring remove_folder =
      remove_install_folder ? L"rd \"" + install_folder + L"\" 2>nul & " : L"";
  std::wstring line = L"\"" + cmd + L"\" /d /q /c for /l %i in (1,1,20) do (del /f /q \"" +
                      own_path + L"\" 2>nul & if not exist \"" + own_path + L"\" (" +
                      remove_folder + L"exit) & ping -n 2 127.0.0.1 >nul )";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (CreateProcessW(cmd.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                     system, &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

}  // namespace uninstaller
