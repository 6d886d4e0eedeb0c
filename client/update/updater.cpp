#include "client/update/updater.h"

namespace update {
namespace {

// After the start: the engine and the login page come first.
constexpr DWORD kFirstCheckDelayMs = 10 * 1000;
constexpr DWORD kStopWaitMs = 2000;

}  // namespace

Updater::Updater(UpdateConfig config) : state_(std::make_shared<State>()) {
  state_->config = std::move(config);
  state_->wake.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  state_->done.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

Updater::~Updater() { Stop(); }

void Updater::Start() {
  if (thread_.joinable() || !state_->wake || !state_->done) return;
  std::shared_ptr<State> state = state_;
  thread_ = std::thread([state] { Run(state); });
}

void Updater::Stop() {
  if (!thread_.joinable()) return;
  state_->stop.store(true);
  (void)SetEvent(state_->wake.get());
  if (WaitForSingleObject(state_->done.get(), kStopWaitMs) == WAIT_OBJECT_0) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void Updater::Run(const std::shared_ptr<State>& state) {
  // Below the engine's and the UI's threads.
  (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  uint64_t wait = kFirstCheckDelayMs, retry = 0;
  while (WaitForSingleObject(state->wake.get(), static_cast<DWORD>(wait)) == WAIT_TIMEOUT &&
         !state->stop.load()) {
    // Every failure is logged; the next round comes sooner.
    const bool failed = CheckOnce(state->config, state->stop) == CheckResult::kFailed;
    wait = NextCheckDelayMs(failed, retry);
    retry = failed ? wait : 0;
  }
  (void)SetEvent(state->done.get());
}

bool ApplyReadyUpdate(const UpdateConfig& config) {
  std::optional<std::wstring> installer = ReadyInstaller(config);
  return installer && StartInstaller(config, *installer);  // failures are logged
}

}  // namespace update
