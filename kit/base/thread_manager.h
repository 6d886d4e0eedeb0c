// Kit thread identifiers: a thread that runs a kit message loop registers
// under a number; tasks posted to that number from any thread run on its loop.
#pragma once

#include <functional>
#include <memory>

#include "kit/base/task_queue.h"

namespace base {

// The part of a message loop the thread manager needs: a queue and a way to
// wake the loop's thread when the queue changes.
class MessageLoopProxy {
 public:
  virtual ~MessageLoopProxy() = default;
  TaskQueue& Queue() { return queue_; }
  // Called after a task was queued, from any thread.
  virtual void Wake() = 0;

 private:
  TaskQueue queue_;
};

class ThreadManager {
 public:
  // Registers the calling thread, which must run a kit loop (see
  // SetCurrentLoop), under `id` (>= 0). False when the id is taken, the
  // thread is registered already or has no loop.
  static bool RegisterThread(int id);
  // Unregisters the calling thread; false when it was not registered.
  static bool UnregisterThread();
  // The kit identifier of the calling thread, or -1.
  static int CurrentThreadId();

  // From any thread. False when no thread is registered under `id` or the
  // task is empty. Tasks are dropped when their thread unregisters.
  static bool PostTask(int id, std::function<void()> task);
  static bool PostDelayedTask(int id, std::function<void()> task, int delay_ms);

  // Set by the loop itself on its own thread (nullptr when it ends).
  static void SetCurrentLoop(std::shared_ptr<MessageLoopProxy> loop);
  static std::shared_ptr<MessageLoopProxy> CurrentLoop();
};

}  // namespace base
