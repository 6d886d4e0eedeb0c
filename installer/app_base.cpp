#include "installer/app_base.h"

namespace installer {

int RunApplication(CAppBase& app) {
  (void)app.InitInstance();  // no main window either way
  return 0;
}

}  // namespace installer
