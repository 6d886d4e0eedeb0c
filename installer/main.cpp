// orvelsetup: installs the client for the current user and starts it.
#include <windows.h>

#include "platform/win/dll_search.h"
#include "installer/game_install_app.h"
#include "installer/run_guards.h"

namespace {
installer::CGameInstallApp theApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  platform::RestrictDllSearchToSystem();
  // Nobody sees this program: no "insert a disk" or "cannot open" box of the
  // system's may wait on anyone. Its own thread only, so what it starts keeps
  // the usual boxes.
  (void)SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
  installer::InstallerLock lock;
  if (lock.held_elsewhere()) return 0;
  if (installer::IsSystem32Bit()) {
    installer::TellClientNeeds64BitSystem();
    return 0;
  }
  return installer::RunApplication(theApp);
}
