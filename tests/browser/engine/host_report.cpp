/*
 * Reads switches from the raw command line and environment on every call and keeps no state, so
 * any process of the host can report without setup.
 */
#include "tests/browser/engine/host_report.h"

#include <windows.h>
#include <shellapi.h>

#include "tests/lib/testkit/printer.h"

namespace host {

std::wstring SwitchValue(const std::wstring& name, const std::wstring& fallback) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring value = fallback;
  // The "=" keeps a longer switch name from matching. "--name=" gives an empty value, not the
  // fallback.
  const std::wstring prefix = L"--" + name + L"=";
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    if (arg == L"--" + name) value = L"1";
    if (arg.rfind(prefix, 0) == 0) value = arg.substr(prefix.size());
  }
  LocalFree(argv);
  return value;
}

void Report(const std::string& event) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"ORVEL_HOST_REPORT", path, MAX_PATH);
  // A path too long for the buffer returns the size needed, so it is dropped like an unset
  // variable.
  if (n == 0 || n >= MAX_PATH) return;
  // A report that cannot be written shows as a missing line.
  (void)testkit::AppendLine(path, std::to_string(GetCurrentProcessId()) + " " + event);
}

long long MsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // FILETIME counts 100 ns units, 10000 to a millisecond: 25000 units give 2, the rest cut off.
  return (ticks(now) - ticks(created)) / 10000;
}

}  // namespace host
