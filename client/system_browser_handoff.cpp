#include "client/system_browser_handoff.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <atomic>
#include <memory>

#include "client/system_browser_address.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace client {
namespace {

// A helper that has not ended by then hangs in the shell; it is ended, so
// hangs never pile up. The shell's own start of a browser takes a second.
constexpr DWORD kHandOffBoundMs = 15000;
// A page that opens popups in a loop gets this many helpers at once.
constexpr int kMaxHandOffs = 4;
std::atomic<int> g_handoffs{0};

DWORD WINAPI RunHelper(void* param) {
  std::unique_ptr<std::wstring> command_line(static_cast<std::wstring*>(param));
  const std::wstring program = platform::ModulePath();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), command_line->data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &process)) {
    platform::ScopedHandle helper(process.hProcess);
    platform::ScopedHandle thread(process.hThread);
    if (WaitForSingleObject(helper.get(), kHandOffBoundMs) != WAIT_OBJECT_0) {
      TerminateProcess(helper.get(), 1);
    }
  }
  g_handoffs.fetch_sub(1);
  return 0;
}

LONG WINAPI EndHelper(EXCEPTION_POINTERS*) {
  TerminateProcess(GetCurrentProcess(), 1);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void StartSystemBrowserHandOff(const std::wstring& address) {
  if (!IsSystemBrowserAddress(address)) return;
  if (g_handoffs.fetch_add(1) >= kMaxHandOffs) {
    g_handoffs.fetch_sub(1);
    return;
  }
  auto command_line = std::make_unique<std::wstring>(L"\"" + platform::ModulePath() + L"\" " +
                                                     HandOffArguments(address));
  // The helper is waited for on a thread of its own, never on the caller's.
  HANDLE thread = CreateThread(nullptr, 0, &RunHelper, command_line.get(), 0, nullptr);
  if (!thread) {
    g_handoffs.fetch_sub(1);
    return;
  }
  command_line.release();  // the thread's now
  CloseHandle(thread);
}

int RunSystemBrowserHandOff(const std::wstring& address) {
  // A failing shell ends this helper quietly, without a crash dialog.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(&EndHelper);
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWDEFAULT));
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32 ? 0 : 1;
}

}  // namespace client
