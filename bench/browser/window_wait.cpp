// Start benchmark helper: waits until a visible top-level window of a class
// shows and prints how long after the start of the process owning it, on the
// clock the bare window reports its load end with.
//   window_wait.exe <class> [<timeout ms>]
// Exit code 0 when found, 1 on time-out, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long Ticks(const FILETIME& t) {
  return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const DWORD timeout = argc > 2 ? static_cast<DWORD>(_wtoi(argv[2])) : 120000;
  const DWORD begin = GetTickCount();
  for (;;) {
    // Polled: a hook would need a library of ours inside the measured program.
    HWND found = nullptr;
    for (HWND h = FindWindowExW(nullptr, nullptr, argv[1], nullptr); h;
         h = FindWindowExW(nullptr, h, argv[1], nullptr)) {
      if (IsWindowVisible(h)) {
        found = h;
        break;
      }
    }
    if (found) {
      FILETIME now;
      GetSystemTimeAsFileTime(&now);
      DWORD pid = 0;
      GetWindowThreadProcessId(found, &pid);
      HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
      FILETIME created{}, exited, kernel, user;
      if (!process || !GetProcessTimes(process, &created, &exited, &kernel, &user)) return 1;
      CloseHandle(process);
      std::printf("shown ms %lld\n", (Ticks(now) - Ticks(created)) / 10000);
      return 0;
    }
    if (GetTickCount() - begin > timeout) return 1;
    Sleep(5);
  }
}
