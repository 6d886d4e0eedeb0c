#include "installer/program_start.h"

#include <shellapi.h>

#include "platform/win/scoped.h"

namespace installer {
namespace {

// The file opened without sharing writes or deletes, or none with the
// reason in the last error: a folder, a device or nothing is not started.
platform::ScopedHandle OpenRegularFile(const std::wstring& path) {
  platform::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return file;
  BY_HANDLE_FILE_INFORMATION about = {};
  if (GetFileType(file.get()) == FILE_TYPE_DISK && GetFileInformationByHandle(file.get(), &about) &&
      !(about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return file;
  }
  file.Reset();
  SetLastError(ERROR_FILE_NOT_FOUND);
  return file;
}

}  // namespace

intptr_t StartRegularFile(const wchar_t* verb, const std::wstring& path, const wchar_t* parameters,
                          const wchar_t* folder, int show, HANDLE* process) {
  if (process) *process = nullptr;
  // Held open until the shell has started it: what was checked is what starts.
  platform::ScopedHandle file = OpenRegularFile(path);
  if (!file) return SE_ERR_FNF;
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask =
      SEE_MASK_FLAG_NO_UI | SEE_MASK_NOZONECHECKS | (process ? SEE_MASK_NOCLOSEPROCESS : 0);
  info.lpVerb = verb;
  info.lpFile = path.c_str();
  info.lpParameters = parameters;
  info.lpDirectory = folder;
  info.nShow = show;
  const bool started = ShellExecuteExW(&info) != FALSE;
  const DWORD error = started ? ERROR_SUCCESS : GetLastError();
  file.Reset();
  if (process) *process = started ? info.hProcess : nullptr;
  SetLastError(error);
  return reinterpret_cast<intptr_t>(info.hInstApp);
}

}  // namespace installer
