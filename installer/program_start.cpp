#include "installer/program_start.h"

#include <shellapi.h>

#include "installer/scoped_win.h"

namespace installer {

intptr_t StartRegularFile(const wchar_t* verb, const std::wstring& path, const wchar_t* parameters,
                          const wchar_t* folder, int show, HANDLE* process) {
  if (process) *process = nullptr;
  // Held open, without sharing writes or deletes, until the shell has
  // started it: what was checked is what starts.
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION about = {};
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file.get(), &about) ||
      (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return SE_ERR_FNF;
  }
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
  if (process) *process = started ? info.hProcess : nullptr;
  return reinterpret_cast<intptr_t>(info.hInstApp);
}

}  // namespace installer
