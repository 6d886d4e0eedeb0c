// A stand-in for the kit's UI loop in programs without one: tasks posted to
// the thread wait until the test runs them. Portable.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace testkit {

class FakeLoop : public base::MessageLoopProxy {
 public:
  void Wake() override { ++wakes; }
  // Runs the tasks due by now + `ahead` once, in order; tasks they post wait.
  void RunDue(std::chrono::milliseconds ahead = std::chrono::milliseconds(0));
  // Runs due tasks, and those they post, until none is due.
  void Drain();
  // How often a post woke the loop.
  std::atomic<int> wakes{0};
};

// For its lifetime the calling thread is kit thread `id` on a FakeLoop; the
// tasks left are dropped with it.
class FakeKitThread {
 public:
  explicit FakeKitThread(int id = base::kUiThread);
  ~FakeKitThread();
  FakeKitThread(const FakeKitThread&) = delete;
  FakeKitThread& operator=(const FakeKitThread&) = delete;
  // False when the id was taken or the thread registered already.
  bool registered() const { return registered_; }
  FakeLoop& loop() { return *loop_; }

 private:
  std::shared_ptr<FakeLoop> loop_ = std::make_shared<FakeLoop>();
  bool registered_ = false;
};

}  // namespace testkit
