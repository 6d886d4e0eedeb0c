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

BOOL CALLBACK GuardWindowThread(HWND hwnd, LPARAM) {
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId()) GuardPostedMessages(thread);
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
