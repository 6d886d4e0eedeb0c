#include "client/main_thread.h"

#include <windows.h>

#include "client/basic_form.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "kit/ui/global_manager.h"

MainThread::MainThread(std::wstring program_folder)
    : base::FrameworkThread("MainThread"), program_folder_(std::move(program_folder)) {}

MainThread::~MainThread() = default;

void MainThread::Init() {
  base::ThreadManager::RegisterThread(base::kUiThread);
  ui::GlobalManager::Startup(program_folder_ + L"resources\\", nullptr, false, L"themes\\default",
                             L"lang\\zh_CN");

  // WS_OVERLAPPEDWINDOW without WS_MAXIMIZEBOX; the kit drops the caption.
  constexpr DWORD kStartStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  auto* start = new BasicForm();
  if (!start->Create(nullptr, L"Game_start", kStartStyle, 0, true)) {
    // The kit has reported the description; a loop without any window
    // could never be ended by the player.
    delete start;
    ::PostQuitMessage(0);
    return;
  }
  start->CenterWindow();
  start->ShowWindow(true, true);
}

void MainThread::Cleanup() {
  ui::GlobalManager::Shutdown();
  SetThreadWasQuitProperly(true);
  base::ThreadManager::UnregisterThread();
}
