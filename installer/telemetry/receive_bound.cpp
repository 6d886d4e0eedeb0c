#include "installer/telemetry/receive_bound.h"

#include <winsock2.h>

namespace telemetry {
namespace {

using ReceiveFunction = int(WSAAPI*)(SOCKET, char*, int, int);

ReceiveFunction g_receive = nullptr;
DWORD g_budget_slot = TLS_OUT_OF_INDEXES;
INIT_ONCE g_hook_once = INIT_ONCE_STATIC_INIT;
bool g_hooked = false;

int WSAAPI BoundedReceive(SOCKET socket, char* buffer, int length, int flags) {
  auto* budget = static_cast<ReceiveBudget*>(TlsGetValue(g_budget_slot));
  if (!budget) return g_receive(socket, buffer, length, flags);
  const LONG left_ms = static_cast<LONG>(budget->deadline_tick - GetTickCount());
  if (length <= 0) return g_receive(socket, buffer, length, flags);
  if (left_ms <= 0 || budget->bytes_left == 0) {
    budget->refused = true;
    WSASetLastError(WSAECONNABORTED);
    return SOCKET_ERROR;
  }
  // A blocking wait for data ends at the deadline at the latest.
  DWORD timeout = 0;
  int size = sizeof(timeout);
  if (getsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout), &size) == 0 &&
      (timeout == 0 || timeout > static_cast<DWORD>(left_ms))) {
    const DWORD capped = static_cast<DWORD>(left_ms);
    (void)setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&capped),
                     sizeof(capped));  // the deadline check above still holds without it
  }
  const int wanted = budget->bytes_left < static_cast<size_t>(length)
                         ? static_cast<int>(budget->bytes_left)
                         : length;
  const int got = g_receive(socket, buffer, wanted, flags);
  if (got > 0 && !(flags & MSG_PEEK)) budget->bytes_left -= static_cast<size_t>(got);
  return got;
}

// Points `module`'s import of `target` (by name or ordinal alike) at
// `replacement`.
bool ReplaceImport(HMODULE module, FARPROC target, FARPROC replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return false;
  bool replaced = false;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
         slot->u1.Function != 0; ++slot) {
      if (reinterpret_cast<FARPROC>(slot->u1.Function) != target) continue;
      DWORD protection = 0;
      if (!VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE,
                          &protection)) {
        return replaced;
      }
      InterlockedExchangePointer(reinterpret_cast<void**>(&slot->u1.Function),
                                 reinterpret_cast<void*>(replacement));
      (void)VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), protection, &protection);
      replaced = true;
    }
  }
  return replaced;
}

// Tried once per process, whatever the outcome.
BOOL CALLBACK Hook(INIT_ONCE*, void*, void**) {
  HMODULE wininet = GetModuleHandleW(L"wininet.dll");
  HMODULE winsock = GetModuleHandleW(L"ws2_32.dll");
  if (!wininet || !winsock) return TRUE;
  g_receive =
      reinterpret_cast<ReceiveFunction>(reinterpret_cast<void*>(GetProcAddress(winsock, "recv")));
  if (!g_receive) return TRUE;
  g_budget_slot = TlsAlloc();
  g_hooked = g_budget_slot != TLS_OUT_OF_INDEXES &&
             ReplaceImport(wininet, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(g_receive)),
                           reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&BoundedReceive)));
  return TRUE;
}

}  // namespace

ScopedReceiveBound::ScopedReceiveBound(size_t bytes, DWORD deadline_tick) {
  budget_.bytes_left = bytes;
  budget_.deadline_tick = deadline_tick;
  // Where the hook cannot be set (WinInet receives otherwise), closing the
  // request's handles at the deadline is what ends it.
  active_ = InitOnceExecuteOnce(&g_hook_once, Hook, nullptr, nullptr) && g_hooked &&
            TlsSetValue(g_budget_slot, &budget_);
}

ScopedReceiveBound::~ScopedReceiveBound() {
  if (active_) (void)TlsSetValue(g_budget_slot, nullptr);  // nothing left to bound
}

}  // namespace telemetry
