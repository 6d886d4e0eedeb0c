/*
 * Tells through a named mutex whether a client already runs in this session, and finds that
 * client's window by class name to bring it forward.
 */
#include "client/single_client.h"

#include <initializer_list>

namespace client {
namespace {

struct Search {
  const wchar_t* class_name;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[64] = {};
  if (IsWindowVisible(window) && GetClassNameW(window, name, 64) > 0 &&
      lstrcmpW(name, search->class_name) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

SingleClientLock::SingleClientLock() {
  // The name's existence is the lock, not ownership of the mutex: it lasts until the last handle
  // closes.
  mutex_.Reset(CreateMutexW(nullptr, FALSE, L"Local\\orvelbrsvgw.client"));
  // Without a mutex (out of resources) the client still starts.
  acquired_ = !mutex_ || GetLastError() != ERROR_ALREADY_EXISTS;
}

bool BringRunningClientToFront() {
  for (const wchar_t* class_name : {L"Game_client", L"Game_start"}) {
    Search search{class_name, nullptr};
    // Stopping at a match makes EnumWindows return FALSE as well, so success is read from the
    // found field.
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    if (!search.found) continue;
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return true;
  }
  return false;
}

bool BringRunningClientToFront(DWORD wait_ms) {
  const ULONGLONG deadline = GetTickCount64() + wait_ms;
  for (;;) {
    if (BringRunningClientToFront()) return true;
    // Checked after the search, so a wait of 0 still looks once.
    if (GetTickCount64() >= deadline) return false;
    Sleep(100);
  }
}

}  // namespace client
