// orvelsetup: installs the client for the current user and starts it.
#include <windows.h>

#include "installer/game_install_app.h"

namespace {
installer::CGameInstallApp theApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Started from a downloads folder: no library is ever taken from there.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return installer::RunApplication(theApp);
}
