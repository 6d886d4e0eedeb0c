// TEST ONLY, never packaged for users: stands in for the client in the
// installer's tests. Each start appends "start <working folder>" to
// stand_in_client.log beside the program, then it stays until a file
// stand_in_client.stop appears there (or ten minutes pass), so tests can
// see that a client is running; "end" is appended as it ends. Like the
// client, its start window (class "Game_start", hidden here) answers the
// close request by ending ("end on request"); with the argument "deaf" it
// has no such window.
#include <windows.h>

#include <string>

#include "platform/text/utf.h"
#include "platform/win/close_request.h"
#include "tests/lib/testkit/printer.h"
#include "tests/lib/testkit/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
  const std::wstring folder = testkit::ProgramFolder();
  const std::wstring log = folder + L"stand_in_client.log";
  wchar_t cwd[MAX_PATH * 4] = {};
  GetCurrentDirectoryW(MAX_PATH * 4, cwd);
  // A line that cannot be written shows in the test as a missing start.
  (void)testkit::AppendLine(log, "start " + platform::WideToUtf8(cwd));
  if (std::wstring(args) != L"deaf") {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    window_class.lpszClassName = platform::kClientStartWindowClass;
    RegisterClassW(&window_class);
    CreateWindowExW(0, platform::kClientStartWindowClass, L"stand-in", WS_POPUP, 0, 0, 1, 1,
                    nullptr, nullptr, instance, nullptr);
  }
  const UINT close_request = platform::CloseRequestMessage();
  const std::wstring stop = folder + L"stand_in_client.stop";
  bool asked = false;
  for (int i = 0; i < 6000 && !asked && GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      asked = asked || msg.message == close_request;
      DispatchMessageW(&msg);
    }
  }
  (void)testkit::AppendLine(log, asked ? "end on request" : "end");
  return 0;
}
