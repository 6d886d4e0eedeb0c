// Entry point of orvelbrsvgw: the browser process with its UI thread, and
// every engine sub-process (which leaves inside Initialize).
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/browser_process/process_end_guard.h"
#include "client/browser/cef/records.h"
#include "client/main_thread.h"
#include "client/start_rules.h"
#include "client/single_client.h"
#include "client/system_browser_address.h"
#include "client/system_browser_handoff.h"
#include "client/update/updater.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace {

std::vector<std::wstring> Arguments() {
  std::vector<std::wstring> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

constexpr DWORD kWaitForRunningClientMs = 30000;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The client's own helper for the system browser: nothing else runs.
  const std::vector<std::wstring> args = Arguments();
  if (std::optional<std::wstring> address = client::HandOffAddress(args)) {
    return client::RunSystemBrowserHandOff(*address);
  }
  comp::CefManager* manager = comp::CefManager::GetInstance();
  manager->PrepareRuntimeEnvironment();

  // One client per session, so two engines never share the cache folder.
  // Sub-processes belong to the running client and take no lock (one left
  // behind would otherwise keep the next start out).
  const std::wstring program_folder = client::ProgramFolder(platform::ModulePath());
  const std::wstring cache_folder = client::CacheFolder(program_folder);
  std::optional<client::SingleClientLock> single_client;
  // OLE serves the windows of the browser process; the engine's own
  // processes start as the engine has them, without it.
  std::optional<platform::ScopedOle> ole;
  std::optional<update::UpdateConfig> updates;
  if (!client::IsEngineSubprocess(args)) {
    manager->CheckRuntimeFiles();
    single_client.emplace();
    if (!single_client->Acquired()) {
      // A client that is still starting has no window yet: wait for it
      // rather than dropping the player's second start.
      (void)client::BringRunningClientToFront(kWaitForRunningClientMs);
      return 0;
    }
    // An update an earlier run downloaded is applied before any window.
    updates = update::ClientUpdateConfig();
    if (updates && update::ApplyReadyUpdate(*updates)) return 0;
    // A failure must not leave a process without windows holding the lock;
    // its record lands beside the engine's log.
    comp::EndProcessOnAnyCrash(cache_folder);
    ole.emplace();
    if (!ole->ok()) return 0;
  }

  cef::SettingsScope settings;
  if (!manager->Initialize(cache_folder, settings.get(), false)) {
    return 0;  // a sub-process has run to its end, or the engine did not start
  }

  // Updates are looked for in the background and applied once the player
  // has closed the client.
  std::optional<update::Updater> updater;
  if (updates) {
    updater.emplace(*updates);
    updater->Start();
  }
  {
    MainThread thread(program_folder);
    thread.RunOnCurrentThreadWithLoop(base::MessageLoopType::kUI);
    manager->Shutdown();
  }
  if (updater) {
    updater->Stop();
    single_client.reset();                              // the new client takes it
    (void)update::ApplyReadyUpdate(updater->config());  // the client ends either way
  }
  return 0;
}
