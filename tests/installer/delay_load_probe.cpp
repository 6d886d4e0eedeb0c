// TEST ONLY: calls a delay-loaded wininet function without limiting the
// library search first, as on a Windows 7 without SetDefaultDllDirectories,
// and prints the path wininet was loaded from.
#include <windows.h>

#include <wininet.h>

#include "tests/lib/testkit/printer.h"
#include "tests/lib/testkit/program.h"

int wmain() {
  SYSTEMTIME time = {};
  time.wYear = 2000;
  time.wMonth = 1;
  time.wDay = 1;
  wchar_t text[INTERNET_RFC1123_BUFSIZE * 2] = {};
  (void)InternetTimeFromSystemTimeW(&time, INTERNET_RFC1123_FORMAT, text, sizeof(text));
  testkit::PrintLine(testkit::ModulePath(GetModuleHandleW(L"wininet.dll")));
  return 0;
}
