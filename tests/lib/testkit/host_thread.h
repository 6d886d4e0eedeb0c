// The UI thread of a test host: the kit's UI loop on the calling thread,
// registered as the kit's UI thread while the loop runs.
#pragma once

#include <string>

#include "kit/base/framework_thread.h"

namespace testkit {

class HostThread : public base::FrameworkThread {
 public:
  explicit HostThread(std::string name) : FrameworkThread(std::move(name)) {}
  // Runs the loop until WM_QUIT; its exit code, -1 when there is no loop.
  int Run() { return RunOnCurrentThreadWithLoop(base::MessageLoopType::kUI); }

 protected:
  // On the registered thread, before the loop runs: what the host shows.
  virtual void Start() = 0;
  // After the loop has ended, the thread still registered.
  virtual void Stop() {}

 private:
  void Init() final;
  void Cleanup() final;
};

}  // namespace testkit
