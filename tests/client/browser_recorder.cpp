// Test stand-in for the system's web browser: registered as the http/https
// "open" handler of a test prefix, it appends its command line (UTF-8, one
// line) to "<its own path>.log" instead of opening anything.
#include <windows.h>

#include <string>

#include "platform/text/utf.h"
#include "tests/lib/testkit/printer.h"
#include "tests/lib/testkit/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring path = testkit::ModulePath();
  if (path.empty()) return 1;
  // One write a start, so concurrent starts keep whole lines.
  return testkit::AppendLine(path + L".log", platform::WideToUtf8(GetCommandLineW())) ? 0 : 1;
}
