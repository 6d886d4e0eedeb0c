// Test helper: installs the installer's fault handlers, then faults the way
// its argument says: "access" (a null write) or "invalid-parameter" (a
// runtime call with a bad argument). Prints "continued" when it goes on.
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "installer/fault_handlers.h"

int main(int argc, char** argv) {
  installer::InstallFaultHandlers();
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "access") == 0) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (std::strcmp(mode, "invalid-parameter") == 0) {
    volatile const wchar_t* no_name = nullptr;
    FILE* f = _wfopen(const_cast<const wchar_t*>(no_name), L"r");
    if (f) std::fclose(f);
  }
  std::printf("continued");
  return 0;
}
