#include "installer/fault_handlers.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace installer {
namespace {

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS*) {
  std::printf("%d", 5);
  std::fflush(stdout);
  return EXCEPTION_EXECUTE_HANDLER;  // ends the process with the exception code
}

// msvcrt, which this build links, never calls it; a UCRT build would.
void __cdecl OnInvalidParameter(const wchar_t* expression, const wchar_t* function,
                                const wchar_t* file, unsigned int line, uintptr_t) {
  std::wprintf(L"in expression %ls, function %ls, file %ls, line %d\n",
               expression ? expression : L"", function ? function : L"", file ? file : L"",
               static_cast<int>(line));
  std::fflush(stdout);
}

}  // namespace

void InstallFaultHandlers() {
  SetUnhandledExceptionFilter(OnUnhandledException);
  _set_invalid_parameter_handler(OnInvalidParameter);
}

}  // namespace installer
