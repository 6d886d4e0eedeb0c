// The engine's runtime in this process: library path and folder check,
// sub-process dispatch, settings and start, the browser count with the
// deferred quit, and shut-down.
#pragma once

#include <cstdint>

#include <string>

#include "client/browser/browser_process/browser_counter.h"
#include "client/browser/browser_process/deferred_quit.h"
#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"
#include "kit/base/thread_check.h"
#include "kit/base/weak_callback.h"

namespace comp {

class ClientApp;

// The browser count is the manager's (the UI thread only); the handlers are
// given it.
class CefManager : public BrowserCounter, public virtual base::SupportWeakCallback {
 public:
  static CefManager* GetInstance();
  // Browser process, before the engine starts: every runtime file the build
  // staged is there, or a message names the first one missing and the
  // process ends. Attribute reads only, no file is opened.
  void CheckRuntimeFiles();

  // Puts the "cef" folder next to the program first on "path" and points
  // "ComSpec" into it. Without that folder: the message, then exit code 0.
  void PrepareRuntimeEnvironment();
  // Runs an engine sub-process to its end (false), or fills `settings` and
  // starts the engine in the browser process (its result). `cache_folder`
  // ends with a separator.
  bool Initialize(const std::wstring& cache_folder, cef_settings_t& settings,
                  bool off_screen_rendering);
  // The engine's shut-down takes well under a second here, loaded or not;
  // the process ends (code 0) should it take longer than `bound_ms` or crash.
  static constexpr uint32_t kShutdownBoundMs = 10000;
  void Shutdown(uint32_t bound_ms = kShutdownBoundMs);

  bool IsOffScreenRendering() const { return off_screen_rendering_; }

  // Posts the quit message to the UI thread once no browser is open,
  // checking again every 500 ms until then; one check runs however many
  // windows ask. Browsers asked to close are waited for a bounded time.
  void PostQuitMessage(int exit_code);

 private:
  CefManager() = default;
  ~CefManager() override = default;

  std::wstring RuntimeFolder() const;
  void CheckQuit();

  int quit_exit_code_ = 0;
  DeferredQuit quit_{std::chrono::seconds(10)};
  bool off_screen_rendering_ = true;
  bool initialized_ = false;
  cef::Ref<ClientApp> app_;
};

}  // namespace comp
