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

#include "platform/win/close_request.h"

namespace {

std::wstring OwnFolder() {
  wchar_t path[MAX_PATH * 4] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring p = path;
  // Wine names a program started from a share "UNC\srv\share\...".
  if (p.rfind(L"UNC\\", 0) == 0) p = L"\\" + p.substr(3);
  return p.substr(0, p.rfind(L'\\') + 1);
}

void AppendUtf8(const std::wstring& file, const std::wstring& line) {
  int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, &bytes[0], n, nullptr, nullptr);
  HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
  const std::wstring folder = OwnFolder();
  wchar_t cwd[MAX_PATH * 4] = {};
  GetCurrentDirectoryW(MAX_PATH * 4, cwd);
  AppendUtf8(folder + L"stand_in_client.log", std::wstring(L"start ") + cwd + L"\n");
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
  AppendUtf8(folder + L"stand_in_client.log", asked ? L"end on request\n" : L"end\n");
  return 0;
}
