/*
 * Wraps the Win32 calls the test hosts need and keeps no state between calls. Report opens, writes
 * and closes its file for each event, so several processes can append to one file; if the file
 * can't be opened, the event is dropped silently.
 */
#include "tests/browser/engine/host_report.h"

#include <windows.h>
#include <shellapi.h>

namespace host {

std::string Utf8(const std::wstring& wide) {
  // WideCharToMultiByte rejects a length of 0, so empty text returns early.
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring SwitchValue(const std::wstring& name, const std::wstring& fallback) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring value = fallback;
  // The "=" keeps "--name" from matching "--name2=5". A later argument overrides an earlier one,
  // and "--name=" yields an empty value, not the fallback.
  const std::wstring prefix = L"--" + name + L"=";
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    if (arg == L"--" + name) value = L"1";
    if (arg.rfind(prefix, 0) == 0) value = arg.substr(prefix.size());
  }
  LocalFree(argv);
  return value;
}

std::wstring ModulePath() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

void Report(const std::string& event) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"ORVEL_HOST_REPORT", path, MAX_PATH);
  // 0 means unset or empty; a value too long for the buffer returns the size needed, with no
  // usable path.
  if (n == 0 || n >= MAX_PATH) return;
  // Append access alone makes each write land at the current end of the file.
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string line = std::to_string(GetCurrentProcessId()) + " " + event + "\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

long long MsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // FILETIME counts 100 ns ticks, 10,000 to a millisecond: 25,000,000 ticks give 2500.
  return (ticks(now) - ticks(created)) / 10000;
}

}  // namespace host
