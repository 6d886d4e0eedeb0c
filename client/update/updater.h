// The client's updater: checks in the background, once shortly after the
// start and then every few hours, and tells at the end whether a verified
// installer waits. Owned by the entry point; nothing of it runs on the UI
// thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/update/update_check.h"
#include "platform/win/scoped.h"

namespace update {

class Updater {
 public:
  explicit Updater(UpdateConfig config);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  void Start();
  // Ends the checks: a transfer under way stops at its next piece; a thread
  // still blocked in the network after a short wait is left to the end of
  // the process (it only ever writes a ".part" file nobody trusts).
  void Stop();

  const UpdateConfig& config() const { return state_->config; }

 private:
  // Shared with the thread, which may outlive this object.
  struct State {
    UpdateConfig config;
    std::atomic<bool> stop{false};
    platform::ScopedHandle wake;
    platform::ScopedHandle done;
  };
  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};

// Hands over to the verified installer waiting in the folder, if any: at a
// start before any window (one an earlier run downloaded), and when the
// client ends. True when the installer runs and this client must end.
bool ApplyReadyUpdate(const UpdateConfig& config);

}  // namespace update
