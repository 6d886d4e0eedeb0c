#include "client/browser/browser_process/cef_manager.h"

#include <windows.h>

#include <vector>

#include "client/browser/browser_process/process_end_guard.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/library.h"
#include "client/browser/cef/string.h"
#include "client/browser/common/client_app.h"
#include "client/start_rules.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "orvel/client_settings.h"
#include "orvel/runtime_files.h"
#include "platform/win/files.h"

namespace comp {
namespace {

constexpr wchar_t kMessageCaption[] = L"提示";

// The whole value: a "path" longer than 4095 units is kept, not cut.
std::wstring ReadEnvironment(const wchar_t* name) {
  std::vector<wchar_t> buffer(4096, L'\0');
  for (;;) {
    DWORD n = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    buffer.assign(n + 1, L'\0');
  }
}

[[noreturn]] void ShowMessageAndExit(const std::wstring& text) {
  MessageBoxW(nullptr, text.c_str(), kMessageCaption, MB_OK);
  ExitProcess(0);
}

}  // namespace

CefManager* CefManager::GetInstance() {
  static CefManager* const instance = new CefManager();  // lives until the process ends
  return instance;
}

std::wstring CefManager::RuntimeFolder() const {
  return client::ProgramFolder(platform::ModulePath()) + L"cef";
}

void CefManager::PrepareRuntimeEnvironment() {
  const std::wstring old_path = ReadEnvironment(L"path");
  const std::wstring runtime = RuntimeFolder();
  if (!platform::IsFolder(runtime)) ShowMessageAndExit(L"请解压Cef.rar压缩包");
  SetEnvironmentVariableW(L"path", (runtime + L";" + old_path).c_str());
  SetEnvironmentVariableW(L"ComSpec", (runtime + L"\\dummy_cmd.exe").c_str());
}

void CefManager::CheckRuntimeFiles() {
  const std::wstring runtime = RuntimeFolder() + L"\\";
  for (const wchar_t* name : settings::kRuntimeFiles) {
    const std::wstring path = runtime + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ShowMessageAndExit(L"浏览器组件文件缺失，请重新安装。\n" + path);
    }
  }
}

bool CefManager::Initialize(const std::wstring& cache_folder, cef_settings_t& settings,
                            bool off_screen_rendering) {
  off_screen_rendering_ = off_screen_rendering;
  cef_main_args_t args{};
  args.instance = GetModuleHandleW(nullptr);

  // The library is loaded here, at first use; one that is missing or of
  // another version is refused with a message instead of a crash.
  cef::LoadOutcome loaded = cef::LoadEngineLibrary(RuntimeFolder());
  if (loaded.status != cef::LoadStatus::kLoaded) ShowMessageAndExit(loaded.message);
  cef::Exports& api = cef::Api();

  app_ = cef::New<ClientApp>(settings::kExtraClientSwitches,
                             client::ProgramFolder(platform::ModulePath()));
  if (api.execute_process(&args, app_->ShareApp(), nullptr) >= 0) return false;

  (void)platform::CreateFolderTree(cache_folder);  // failures are left to the engine
  settings.no_sandbox = 1;
  settings.multi_threaded_message_loop = 1;
  settings.windowless_rendering_enabled = off_screen_rendering ? 1 : 0;
  cef::Assign(&settings.cache_path, cef::WideToUtf16(cache_folder + L"CefLocalStorage"));
  cef::Assign(&settings.log_file, cef::WideToUtf16(cache_folder + L"cef.log"));

  initialized_ = api.initialize(&args, &settings, app_->ShareApp(), nullptr) != 0;
  return initialized_;
}

void CefManager::Shutdown(uint32_t bound_ms) {
  if (!initialized_) return;
  initialized_ = false;
  // Under Wine the engine's shut-down was seen, now and then, never to return
  // (the client then lived on without windows and kept the next start out) or
  // to crash. The player has closed the client by then: it ends with code 0.
  ProcessEndGuard guard(bound_ms, 0);
  cef::Api().shutdown();
}

void CefManager::PostQuitMessage(int exit_code) {
  quit_exit_code_ = exit_code;
  if (quit_.Ask()) CheckQuit();
}

void CefManager::CheckQuit() {
  if (quit_.Check(BrowserCount(), ClosingBrowsers(), DeferredQuit::Clock::now())) {
    const int exit_code = quit_exit_code_;
    base::ThreadManager::PostTask(base::kUiThread,
                                  ToWeakCallback([exit_code] { ::PostQuitMessage(exit_code); }));
  } else {
    base::ThreadManager::PostDelayedTask(base::kUiThread, ToWeakCallback([this] { CheckQuit(); }),
                                         500);
  }
}

}  // namespace comp
