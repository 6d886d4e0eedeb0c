#include "installer/run_guards.h"

#include "installer/product.h"

namespace installer {

bool IsSystem32Bit() {
  using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  auto wow64_2 = reinterpret_cast<IsWow64Process2Fn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2")));
  USHORT process = 0, native = 0;
  if (wow64_2 && wow64_2(GetCurrentProcess(), &process, &native)) {
    return native == IMAGE_FILE_MACHINE_I386;
  }
  // Before Windows 10 1709: this 32-bit program runs under WOW64 on every
  // 64-bit system. In doubt the install goes on.
  BOOL wow64 = FALSE;
  return sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &wow64) && !wow64;
}

void TellClientNeeds64BitSystem() {
  // "This program needs a 64-bit Windows. This computer's system is 32-bit;
  // Brisvane cannot be installed."
  const wchar_t text[] =
      L"\u672C\u7A0B\u5E8F\u9700\u8981"
      L"64"
      L"\u4F4D"
      L"Windows"
      L"\u7CFB\u7EDF\u3002\u8FD9\u53F0\u7535\u8111\u7684\u7CFB\u7EDF\u662F"
      L"32"
      L"\u4F4D\u7684\uFF0C\u65E0\u6CD5\u5B89\u88C5"
      L"Brisvane\u3002";
  MessageBoxW(nullptr, text, kTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

InstallerLock::InstallerLock() {
  // The session's namespace: the install folder is the user's own.
  mutex_.Reset(CreateMutexW(nullptr, FALSE, L"Local\\gamenest.brsvgw2.orvelsetup"));
  if (!mutex_) return;  // no lock to be had: go on rather than never install
  const DWORD wait = WaitForSingleObject(mutex_.get(), 0);
  owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;  // abandoned: it ended
  held_elsewhere_ = wait == WAIT_TIMEOUT;
}

InstallerLock::~InstallerLock() {
  if (owned_) ReleaseMutex(mutex_.get());
}

}  // namespace installer
