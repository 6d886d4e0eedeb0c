// TEST ONLY: calls a delay-loaded wininet function without limiting the
// library search first, as on a Windows 7 without SetDefaultDllDirectories,
// and prints the path wininet was loaded from.
#include <windows.h>

#include <wininet.h>

#include <cstdio>

int wmain() {
  SYSTEMTIME time = {};
  time.wYear = 2000;
  time.wMonth = 1;
  time.wDay = 1;
  wchar_t text[INTERNET_RFC1123_BUFSIZE * 2] = {};
  (void)InternetTimeFromSystemTimeW(&time, INTERNET_RFC1123_FORMAT, text, sizeof(text));
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(GetModuleHandleW(L"wininet.dll"), path, MAX_PATH);
  char utf8[MAX_PATH * 3] = {};
  WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof(utf8), nullptr, nullptr);
  std::printf("%s\n", utf8);
  return 0;
}
