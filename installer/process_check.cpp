#include "installer/process_check.h"

#include <windows.h>

#include <psapi.h>

#include <vector>

#include "installer/install_rules.h"
#include "platform/path/paths.h"
#include "platform/win/scoped.h"

namespace installer {
namespace {

// The 32-bit installer cannot list the modules of the 64-bit client, so the
// image name comes first; the module list is the fallback.
std::wstring ProcessBaseName(DWORD pid) {
  platform::ScopedHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (limited) {
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = static_cast<DWORD>(sizeof(path) / sizeof(path[0]));
    if (QueryFullProcessImageNameW(limited.get(), 0, path, &size))
      return platform::LastComponent(path);
  }
  platform::ScopedHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  if (!process) return L"<unknown>";
  HMODULE module = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModules(process.get(), &module, sizeof(module), &needed)) return L"<unknown>";
  wchar_t name[MAX_PATH] = {};
  if (!GetModuleBaseNameW(process.get(), module, name, MAX_PATH)) return L"<unknown>";
  return name;
}

}  // namespace

std::vector<DWORD> ListProcessIds() {
  std::vector<DWORD> ids(1024);
  for (;;) {
    DWORD bytes = 0;
    DWORD capacity = static_cast<DWORD>(ids.size() * sizeof(DWORD));
    if (!EnumProcesses(ids.data(), capacity, &bytes)) return {};
    // A full buffer may mean more processes than it holds.
    if (bytes < capacity || ids.size() >= 65536) {
      ids.resize(bytes / sizeof(DWORD));
      return ids;
    }
    ids.resize(ids.size() * 2);
  }
}

bool IsProcessRunning(const std::wstring& exe_name) {
  const std::wstring wanted = LowerCase(exe_name);
  const DWORD self = GetCurrentProcessId();  // a copy saved under that name is not it
  for (DWORD pid : ListProcessIds()) {
    if (pid == 0 || pid == self) continue;
    if (LowerCase(ProcessBaseName(pid)) == wanted) return true;
  }
  return false;
}

}  // namespace installer
