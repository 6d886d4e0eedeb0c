// orvelsetup: installs the client for the current user and starts it.
#include <windows.h>

#include "installer/dll_search.h"
#include "installer/game_install_app.h"

namespace {
installer::CGameInstallApp theApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  installer::RestrictDllSearchToSystem();
  return installer::RunApplication(theApp);
}
