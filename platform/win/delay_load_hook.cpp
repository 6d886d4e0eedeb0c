// Linked into every program that delay-loads a library (orvel_delay_load).
#include <windows.h>

#include <delayimp.h>

#include <string>

#include "platform/win/dll_search.h"

namespace {

// Every delay-loaded library comes from the system folder by its full path,
// so even a system without SetDefaultDllDirectories never takes one from the
// program's folder; its own imports are then looked for beside it.
FARPROC WINAPI LoadDelayedFromSystemFolder(unsigned note, PDelayLoadInfo info) {
  if (note != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  std::wstring name;
  for (const char* c = info->szDll; *c; ++c)
    name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return reinterpret_cast<FARPROC>(platform::LoadSystemLibrary(name.c_str()));
}

}  // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = LoadDelayedFromSystemFolder;
}
