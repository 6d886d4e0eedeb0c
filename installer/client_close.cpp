#include "installer/client_close.h"

#include <vector>

#include "installer/install_rules.h"
#include "installer/process_check.h"
#include "platform/win/close_request.h"
#include "platform/win/scoped.h"

namespace installer {
namespace {

std::wstring ImagePath(HANDLE process) {
  std::vector<wchar_t> path(32768);
  DWORD size = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return L"";
  return std::wstring(path.data(), size);
}

struct PostTo {
  std::vector<DWORD> pids;
  UINT message;
};

BOOL CALLBACK PostToStartWindow(HWND window, LPARAM context) {
  const auto* to = reinterpret_cast<const PostTo*>(context);
  wchar_t name[64] = {};
  if (!GetClassNameW(window, name, 64) || wcscmp(name, platform::kClientStartWindowClass) != 0) {
    return TRUE;
  }
  DWORD pid = 0;
  (void)GetWindowThreadProcessId(window, &pid);
  for (DWORD wanted : to->pids) {
    if (pid == wanted) (void)PostMessageW(window, to->message, 0, 0);  // waited on below
  }
  return TRUE;
}

}  // namespace

ClientsClosed CloseClientsOf(const std::wstring& client_path, DWORD wait_ms) {
  const std::wstring wanted = LowerCase(client_path);
  const std::vector<DWORD> ids = ListProcessIds();
  PostTo to{{}, platform::CloseRequestMessage()};
  std::vector<platform::ScopedHandle> processes;
  for (DWORD pid : ids) {
    if (pid == 0 || pid == GetCurrentProcessId()) continue;
    platform::ScopedHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
    if (!process || LowerCase(ImagePath(process.get())) != wanted) continue;
    to.pids.push_back(pid);
    processes.push_back(std::move(process));
  }
  ClientsClosed closed;
  closed.running = static_cast<int>(processes.size());
  if (processes.empty()) return closed;
  if (to.message != 0) (void)EnumWindows(PostToStartWindow, reinterpret_cast<LPARAM>(&to));
  const ULONGLONG until = GetTickCount64() + wait_ms;
  for (const platform::ScopedHandle& process : processes) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= until ? 0 : static_cast<DWORD>(until - now);
    if (WaitForSingleObject(process.get(), left) != WAIT_OBJECT_0) closed.all_ended = false;
  }
  return closed;
}

}  // namespace installer
