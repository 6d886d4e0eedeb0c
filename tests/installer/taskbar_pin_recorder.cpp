// TEST ONLY: under Wine the shell's "taskbarpin" verb starts the program
// instead of pinning it, so the test builds of the installer and the
// uninstaller record each request as "<verb> <link>" in
// %TEMP%\orvel_taskbar_pin_requests.txt instead. The shell call itself is
// exercised against a harmless target by installer_win_test
// (TaskbarVerbsAreIssuedOnTheLink).
#include <windows.h>

#include "installer/taskbar_pin.h"

namespace installer {
namespace {

intptr_t Record(const wchar_t* verb, const std::wstring& link_path) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring log = std::wstring(temp) + L"orvel_taskbar_pin_requests.txt";
  HANDLE h = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  const std::wstring line = std::wstring(verb) + L" " + link_path + L"\r\n";
  DWORD written = 0;
  WriteFile(h, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(h);
  return 42;  // what a shell that took the verb would answer (> 32)
}

}  // namespace

intptr_t IssueTaskbarPin(const std::wstring& link_path) { return Record(L"taskbarpin", link_path); }

intptr_t IssueTaskbarUnpin(const std::wstring& link_path) {
  return Record(L"taskbarunpin", link_path);
}

}  // namespace installer
