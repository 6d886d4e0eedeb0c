// Test host of the runtime manager and application object: a program shaped
// like the client's entry point, driven by switches of its own (the engine
// ignores switches it does not know):
//   --host-url=<address>       page each browser loads (default about:blank)
//   --host-browsers=<n>        browsers to open (default 1)
//   --host-devtools=<mode>     "open-close": open dev tools for the first
//                              browser and close them before the browsers;
//                              "leave-open": keep them open until the end
//   --host-quit=direct         after the loads, end the UI loop at once with
//                              the browsers (and dev tools) still open
//   --host-close-delay=<ms>    wait this long after the loads before closing
//                              (default 0, 1500 with dev tools)
// Every step is reported through host_report.h.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/records.h"
#include "client/browser/cef/string.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "platform/text/utf.h"
#include "tests/browser/engine/host_client.h"
#include "tests/browser/engine/host_report.h"
#include "tests/lib/testkit/host_thread.h"
#include "tests/lib/testkit/program.h"

namespace {

std::string Env(const wchar_t* name) {
  wchar_t value[8192];
  DWORD n = GetEnvironmentVariableW(name, value, 8192);
  return n < 8192 ? platform::WideToUtf8(std::wstring(value, n)) : std::string();
}

int VisibleWindowsOfProcess() {
  // Carried through the LPARAM because the callback cannot capture. A local is enough, since
  // EnumWindows returns only after the last callback.
  struct Count {
    DWORD pid;
    int n;
  } count{GetCurrentProcessId(), 0};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* c = reinterpret_cast<Count*>(data);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == c->pid && IsWindowVisible(window)) ++c->n;
        // Returning FALSE would stop the enumeration at the first window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.n;
}

class Host : public testkit::HostThread {
 public:
  Host() : HostThread("MainThread") {}

 private:
  void Start() override {
    client_ = cef::New<host::HostClient>();
    devtools_ = host::SwitchValue(L"host-devtools", L"");
    close_delay_ =
        std::stoi(host::SwitchValue(L"host-close-delay", devtools_.empty() ? L"0" : L"1500"));
    quit_direct_ = host::SwitchValue(L"host-quit", L"") == L"direct";
    wanted_ = std::stoi(host::SwitchValue(L"host-browsers", L"1"));
    client_->on_load_end = [this](int, int) { OnLoadEnd(); };
    const cef::String url(cef::WideToUtf16(host::SwitchValue(L"host-url", L"about:blank")));
    for (int i = 0; i < wanted_; ++i) {
      const auto info = cef::WindowInfo::Popup(L"engine_host " + std::to_wstring(i), 640, 480);
      const cef_browser_settings_t settings = cef::DefaultBrowserSettings();
      cef::Api().browser_host_create_browser(info.get(), client_->ShareClient(), url.get(),
                                             &settings, nullptr);
    }
  }

  void Stop() override {
    host::Report("loop_ended count " +
                 std::to_string(comp::CefManager::GetInstance()->BrowserCount()) + " ms " +
                 std::to_string(host::MsSinceProcessStart()));
    client_.reset();
  }

  void OnLoadEnd() {
    // Equality rather than "at least" makes the sequence start once. With two browsers the first
    // load returns, the second goes on, and a later reload makes the count 3 and returns.
    if (++loaded_ != wanted_) return;
    const auto browsers = client_->Browsers();
    if (!devtools_.empty()) OpenDevTools(browsers.front());
    // The closing order of a window: its browser first, the quit deferred
    // until every browser has gone; the others close 1.5 s later.
    base::ThreadManager::PostDelayedTask(
        0,
        [this, browsers] {
          if (quit_direct_) {
            // The plain Windows quit ends the loop without waiting for browsers, unlike the
            // manager's PostQuitMessage used below.
            host::Report("quit_direct");
            ::PostQuitMessage(0);
            return;
          }
          if (devtools_ == L"open-close") {
            auto host_of = cef::Ref<cef_browser_host_t>::Adopt(
                browsers.front()->get_host(browsers.front().get()));
            host_of->close_dev_tools(host_of.get());
            host::Report("devtools_closed");
          }
          Close(browsers.front());
          host::Report("quit_requested ms " + std::to_string(host::MsSinceProcessStart()));
          comp::CefManager::GetInstance()->PostQuitMessage(0);
          base::ThreadManager::PostDelayedTask(
              0,
              [browsers] {
                // Starts at 1 because the first browser is already closed; with a single browser
                // the loop does nothing. The captured list holds references, so the browsers stay
                // valid through the delay.
                for (size_t i = 1; i < browsers.size(); ++i) Close(browsers[i]);
              },
              1500);
        },
        close_delay_);
  }

  static void Close(const cef::Ref<cef_browser_t>& browser) {
    auto browser_host = cef::Ref<cef_browser_host_t>::Adopt(browser->get_host(browser.get()));
    host::Report("close " + std::to_string(browser->get_identifier(browser.get())));
    // The 0 asks for a close that is not forced, so the page's unload handling can still run.
    browser_host->close_browser(browser_host.get(), 0);
  }

  void OpenDevTools(const cef::Ref<cef_browser_t>& browser) {
    auto browser_host = cef::Ref<cef_browser_host_t>::Adopt(browser->get_host(browser.get()));
    const auto info = cef::WindowInfo::Popup(L"cef_devtools", 900, 700);
    const cef_browser_settings_t settings = cef::DefaultBrowserSettings();
    devtools_client_ = cef::New<host::HostClient>();
    browser_host->show_dev_tools(browser_host.get(), info.get(), devtools_client_->ShareClient(),
                                 &settings, nullptr);
    host::Report("devtools_opened");
  }

  cef::Ref<host::HostClient> client_;
  cef::Ref<host::HostClient> devtools_client_;
  std::wstring devtools_;
  int close_delay_ = 0;
  bool quit_direct_ = false;
  int wanted_ = 1;
  int loaded_ = 0;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  comp::CefManager* manager = comp::CefManager::GetInstance();
  manager->PrepareRuntimeEnvironment();
  host::Report("prepared path " + Env(L"path"));
  host::Report("prepared comspec " + Env(L"ComSpec"));
  host::Report(std::string("prepared libcef_loaded ") +
               (GetModuleHandleW(L"libcef.dll") ? "1" : "0"));

  cef::SettingsScope settings;
  const std::wstring cache = testkit::ProgramFolder() + L"cef_temp\\";
  const bool browser_process = manager->Initialize(cache, settings.get(), false);
  if (!browser_process) {
    host::Report("subprocess_end visible_windows " + std::to_string(VisibleWindowsOfProcess()));
    host::Report("subprocess_cmdline " + platform::WideToUtf8(GetCommandLineW()));
    return 0;
  }
  auto line = cef::Ref<cef_command_line_t>::Adopt(cef::Api().command_line_get_global());
  host::Report("browser_process " + cef::TakeUtf8(line->get_command_line_string(line.get())));
  {
    Host thread;
    thread.Run();
  }
  manager->Shutdown();
  host::Report("shutdown_done");
  return 0;
}
