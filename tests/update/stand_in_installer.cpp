// Stands in for the installer an update starts: appends how it was started
// (its file name, working folder, command shell) to
// %LOCALAPPDATA%\update_stand_in.log as one UTF-8 line, and ends. Signed like
// the shipped programs, so the client takes it for its publisher's.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/text/utf.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t self[MAX_PATH] = {}, folder[MAX_PATH] = {}, shell[MAX_PATH] = {}, local[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  GetCurrentDirectoryW(MAX_PATH, folder);
  GetEnvironmentVariableW(L"ComSpec", shell, MAX_PATH);
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) {
    return 1;
  }
  std::wstring line = std::wstring(self) + L"|" + folder + L"|" + shell + L"\n";
  std::string text = platform::WideToUtf8(line);
  HANDLE log =
      CreateFileW((std::wstring(local) + L"\\update_stand_in.log").c_str(), FILE_APPEND_DATA,
                  FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(log);
  return 0;
}
