#include "installer/app_base.h"

namespace installer {

int RunApplication(CAppBase& app) {
  // No main window either way; a run that did not complete says so.
  return app.InitInstance() ? 0 : 1;
}

}  // namespace installer
