// TEST ONLY: a library planted where a program might load it (beside the
// installer under the names of its system libraries, or as the client's
// Flash plugin). Loading it leaves "<its path>.loaded" behind.
#include <windows.h>

#include <string>

#include "tests/lib/testkit/program.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  const std::wstring path = testkit::ModulePath(self);
  if (path.empty()) return TRUE;
  HANDLE marker = CreateFileW((path + L".loaded").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  return TRUE;
}
