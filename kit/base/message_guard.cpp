#include "kit/base/message_guard.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "kit/core/message_rules.h"

namespace base {
namespace {

std::mutex& GuardsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::pair<DWORD, HHOOK>>& Guards() {
  static std::vector<std::pair<DWORD, HHOOK>> guards;
  return guards;
}

bool Reachable(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  return top && IsWindowVisible(top) && IsWindowEnabled(top);
}

// Runs on the guarded thread for each message it takes from its queue.
LRESULT CALLBACK OnPostedMessage(int code, WPARAM removed, LPARAM lparam) {
  auto* msg = reinterpret_cast<MSG*>(lparam);
  if (code == HC_ACTION && msg && msg->hwnd) {
    const bool input = ui::IsInputMessage(msg->message);
    if (ui::DropPostedMessage(msg->message, !input || Reachable(msg->hwnd))) {
      msg->message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, removed, lparam);
}

constexpr wchar_t kGuardedProc[] = L"KitGuardedProc";

// Another thread's SendMessage goes straight to the window procedure,
// past any queue hook: an embedded engine's windows are subclassed so that
// input sent to them from outside while the player cannot reach them ends
// here. Real input is never sent, and never reaches such a window.
LRESULT CALLBACK OnSentMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto proc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kGuardedProc));
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kGuardedProc);
    if (proc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  } else if (ui::IsInputMessage(msg) && InSendMessageEx(nullptr) != ISMEX_NOSEND &&
             !Reachable(hwnd)) {
    return 0;
  }
  return proc ? CallWindowProcW(proc, hwnd, msg, wparam, lparam)
              : DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The old procedure is stored before ours is set, so no message finds
// ours without it.
void GuardSentMessages(HWND hwnd) {
  const auto ours = reinterpret_cast<LONG_PTR>(&OnSentMessage);
  const LONG_PTR current = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  if (current == ours || !current) return;
  if (!SetPropW(hwnd, kGuardedProc, reinterpret_cast<HANDLE>(current))) return;
  const LONG_PTR before = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ours);
  if (before != current) SetPropW(hwnd, kGuardedProc, reinterpret_cast<HANDLE>(before));
}

BOOL CALLBACK GuardWindowThread(HWND hwnd, LPARAM) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(hwnd, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  GuardPostedMessages(thread);
  // This thread's own windows guard what is sent to them themselves.
  if (thread != GetCurrentThreadId()) GuardSentMessages(hwnd);
  return TRUE;
}

}  // namespace

bool GuardPostedMessages(DWORD thread_id) {
  std::lock_guard<std::mutex> lock(GuardsMutex());
  auto& guards = Guards();
  if (std::any_of(guards.begin(), guards.end(),
                  [thread_id](const auto& g) { return g.first == thread_id; })) {
    return true;
  }
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &OnPostedMessage, nullptr, thread_id);
  if (!hook) return false;
  guards.emplace_back(thread_id, hook);
  return true;
}

void GuardThreadsInside(HWND top) {
  if (top) EnumChildWindows(top, &GuardWindowThread, 0);
}

void EndMessageGuards() {
  std::lock_guard<std::mutex> lock(GuardsMutex());
  for (const auto& g : Guards()) UnhookWindowsHookEx(g.second);
  Guards().clear();
}

}  // namespace base
