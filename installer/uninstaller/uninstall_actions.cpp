#include "installer/uninstaller/uninstall_actions.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "installer/install_rules.h"
#include "installer/shell_folders.h"
#include "installer/product.h"
#include "platform/path/paths.h"
#include "platform/win/os_version.h"
#include "platform/win/scoped.h"
#include "installer/taskbar_pin.h"
#include "installer/uninstaller/path_rules.h"

namespace uninstaller {
namespace {

enum class Found { kMissing, kHere, kElsewhere, kUnavailable };

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), size, FILE_NAME_NORMALIZED);
    if (n == 0) return std::nullopt;
    if (n < size) return FromFinalPath(std::wstring(buffer.data(), n));
    buffer.resize(n + 1);
  }
  return std::nullopt;
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Opens `path` itself (a link, not what it points to) and makes sure no link
// on the way led elsewhere: the object must be where the place's own final
// path and the part below it say. A link anywhere below the place, the last
// component included where the system follows it (Wine), fails that test.
Found OpenInPlace(const std::wstring& path, const std::wstring& place, DWORD access,
                  platform::ScopedHandle& handle) {
  const auto part = PartBelow(path, place);
  if (!part) return Found::kElsewhere;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  platform::ScopedHandle root(CreateFileW(place.c_str(), FILE_READ_ATTRIBUTES, share, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!root) return IsMissing(GetLastError()) ? Found::kMissing : Found::kUnavailable;
  const auto root_final = FinalPathOf(root.get());
  if (!root_final) return Found::kUnavailable;
  handle.Reset(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr));
  if (!handle) return IsMissing(GetLastError()) ? Found::kMissing : Found::kUnavailable;
  const auto final = FinalPathOf(handle.get());
  const std::wstring expected = platform::JoinPath(*root_final, *part);
  return final && EqualsIgnoringCase(*final, expected) ? Found::kHere : Found::kElsewhere;
}

DWORD AttributesOf(HANDLE handle) {
  FILE_BASIC_INFO basic = {};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic))) return 0;
  return basic.FileAttributes;
}

// Deletes the opened object through its handle, read-only ones too.
bool DeleteOpened(HANDLE handle) {
  FILE_BASIC_INFO basic = {};
  if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic)) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    (void)SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic));
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition));
}

struct Entry {
  std::wstring name;
  bool folder;
};

// The content of the opened folder itself, read through its handle (a
// search by name would open the folder again, and could meet another one).
std::vector<Entry> ListFolder(HANDLE folder) {
  std::vector<Entry> entries;
  std::vector<LONGLONG> buffer(8 * 1024);  // 64 KB, aligned for the records
  const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(folder, kind, buffer.data(), size)) {
    kind = FileIdBothDirectoryInfo;
    for (const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        entries.push_back({name, (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
      }
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
  return entries;
}

const DWORD kDeleteAccess = DELETE | FILE_WRITE_ATTRIBUTES;

enum class What { kFile, kTree, kEmptyFolder };

enum class Left { kNothing, kHeld, kChanged };

Left Worse(Left a, Left b) {
  return a == Left::kHeld || b == Left::kHeld ? Left::kHeld : a == Left::kChanged ? a : b;
}

Left Note(Left left, const std::wstring& path, StepsOutcome& outcome) {
  if (left == Left::kHeld) outcome.held.push_back(path);
  if (left == Left::kChanged) outcome.changed.push_back(path);
  return left;
}

// Removes one object of a place. A link or junction is removed itself and
// never entered; a folder's content is removed first when it is a tree.
// What stays is noted once, at the deepest path that explains it.
Left RemoveInPlace(const std::wstring& path, const std::wstring& place, What what,
                   StepsOutcome& outcome) {
  platform::ScopedHandle handle;
  const DWORD access = kDeleteAccess | (what == What::kTree ? FILE_LIST_DIRECTORY : 0);
  switch (OpenInPlace(path, place, access, handle)) {
    case Found::kMissing:
      return Left::kNothing;
    case Found::kHere:
      break;
    case Found::kElsewhere:  // a link on the way: never followed
      return Note(Left::kChanged, path, outcome);
    case Found::kUnavailable:
      return Note(Left::kHeld, path, outcome);
  }
  const DWORD attributes = AttributesOf(handle.get());
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  const bool link = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
  // A file where a folder was made, or the other way round: not ours now.
  if (folder != (what != What::kFile)) return Note(Left::kChanged, path, outcome);
  Left content = Left::kNothing;
  if (what == What::kTree && !link) {
    for (const Entry& entry : ListFolder(handle.get())) {
      content = Worse(content, RemoveInPlace(platform::JoinPath(path, entry.name), place,
                                             entry.folder ? What::kTree : What::kFile, outcome));
    }
  }
  if (DeleteOpened(handle.get())) return content;
  // A group folder that holds something not listed stays, as it should.
  if (what == What::kEmptyFolder && GetLastError() == ERROR_DIR_NOT_EMPTY) return Left::kNothing;
  return content != Left::kNothing ? content : Note(Left::kHeld, path, outcome);
}

bool DeleteUninstallKey(const std::wstring& name) {
  const std::wstring subkey = std::wstring(installer::kUninstallKeyParent) + name;
  const LONG result = RegDeleteKeyW(HKEY_CURRENT_USER, subkey.c_str());  // no subkeys
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

void UnpinIfPinned(const PlannedStep& step) {
  // Pins are made on Windows 7 only; elsewhere the verb could start the link.
  if (!platform::IsWindows7(platform::QueryOsVersion())) return;
  platform::ScopedHandle handle;
  if (OpenInPlace(step.target, step.place, 0, handle) != Found::kHere) return;
  if (AttributesOf(handle.get()) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    return;
  }
  (void)installer::IssueTaskbarUnpin(step.target);  // the shell's affair, as the pin
}

void CarryOut(const PlannedStep& step, StepsOutcome& outcome) {
  switch (step.kind) {
    case StepKind::kUnpinFromTaskbar:
      UnpinIfPinned(step);
      return;
    case StepKind::kDeleteFile:
      (void)RemoveInPlace(step.target, step.place, What::kFile, outcome);
      return;
    case StepKind::kDeleteTree:
      (void)RemoveInPlace(step.target, step.place, What::kTree, outcome);
      return;
    case StepKind::kDeleteEmptyFolder:
      (void)RemoveInPlace(step.target, step.place, What::kEmptyFolder, outcome);
      return;
    case StepKind::kDeleteUninstallKey:
      if (!DeleteUninstallKey(step.target)) {
        outcome.held.push_back(EntryPath());
      }
      return;
  }
}

}  // namespace

StepsOutcome CarryOutSteps(const std::vector<PlannedStep>& steps) {
  StepsOutcome outcome;
  for (const PlannedStep& step : steps) CarryOut(step, outcome);
  return outcome;
}

std::wstring EntryPath() {
  return std::wstring(L"HKEY_CURRENT_USER\\") + installer::kUninstallKeyParent +
         installer::kGameFolderName;
}

std::optional<std::wstring> ReadEntryUninstallString() {
  const std::wstring subkey =
      std::wstring(installer::kUninstallKeyParent) + installer::kGameFolderName;
  platform::ScopedRegKey key;
  const LONG opened =
      RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_QUERY_VALUE, key.receive());
  if (opened == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (opened != ERROR_SUCCESS) return std::wstring();  // there, though not readable
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key.get(), L"UninstallString", nullptr, &type, nullptr, &bytes) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > 64 * 1024) {
    return std::wstring();
  }
  std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.get(), L"UninstallString", nullptr, &type,
                       reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS) {
    return std::wstring();
  }
  // Taken as written: a path to expand names no program this one can be sure of.
  return std::wstring(value.data(), wcsnlen(value.data(), value.size()));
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
  const std::wstring cmd = platform::JoinPath(system, L"cmd.exe");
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
    platform::ScopedHandle process(info.hProcess), thread(info.hThread);  // not waited for
  }
}

}  // namespace uninstaller
