// The smallest application object the installer needs: one instance,
// initialised once, no main window, so the process then ends with code 0.
#pragma once

namespace installer {

class CAppBase {
 public:
  virtual ~CAppBase() = default;
  virtual bool InitInstance() { return true; }
};

// Runs `app` the way a windowless framework application runs: InitInstance,
// then, as no main window exists, exit code 0, or 1 when it returned false.
int RunApplication(CAppBase& app);

}  // namespace installer
