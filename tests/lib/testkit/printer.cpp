#include "tests/lib/testkit/printer.h"

#include <windows.h>

#include "platform/text/utf.h"

namespace testkit {

namespace {

bool WriteLine(HANDLE to, std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  DWORD written = 0;
  const BOOL ok = WriteFile(to, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  return ok && written == line.size();
}

}  // namespace

void PrintLine(std::string_view utf8) {
  // Past the C runtime's buffer: nothing waits for the program to end.
  (void)WriteLine(GetStdHandle(STD_OUTPUT_HANDLE), utf8);
}

void PrintLine(std::wstring_view line) { PrintLine(platform::WideToUtf8(line)); }

bool AppendLine(const std::wstring& file, std::string_view utf8) {
  // Appends are atomic per write.
  HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = WriteLine(h, utf8);
  CloseHandle(h);
  return ok;
}

}  // namespace testkit
