/*
 * Maps thread numbers to loops in one locked, process-wide table, while two thread-local variables
 * hold the calling thread's own loop and number. SetCurrentLoop has to come before RegisterThread,
 * which publishes that loop. Posting looks the loop up, queues the task on it and wakes it.
 */
#include "kit/base/thread_manager.h"

#include <map>
#include <mutex>

namespace base {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, std::shared_ptr<MessageLoopProxy>> loops;
};

Registry& GetRegistry() {
  static Registry* registry = new Registry();  // lives to process end
  return *registry;
}

thread_local std::shared_ptr<MessageLoopProxy> t_loop;
thread_local int t_id = -1;

// Returns a shared copy, so the loop object outlives a concurrent unregistration and the registry
// lock is free again before the task is queued.
std::shared_ptr<MessageLoopProxy> Find(int id) {
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.loops.find(id);
  return it == r.loops.end() ? nullptr : it->second;
}

}  // namespace

bool ThreadManager::RegisterThread(int id) {
  if (id < 0 || t_id >= 0 || !t_loop) return false;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // A taken id keeps its first loop, and t_id stays -1 so the thread can try another.
  if (!r.loops.emplace(id, t_loop).second) return false;
  t_id = id;
  return true;
}

bool ThreadManager::UnregisterThread() {
  if (t_id < 0) return false;
  Registry& r = GetRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.loops.erase(t_id);
  t_id = -1;
  return true;
}

int ThreadManager::CurrentThreadId() { return t_id; }

bool ThreadManager::PostTask(int id, std::function<void()> task) {
  std::shared_ptr<MessageLoopProxy> loop = Find(id);
  if (!loop || !loop->Queue().Push(std::move(task))) return false;
  // Waking comes after the push; a loop woken earlier could find nothing and wait again.
  loop->Wake();
  return true;
}

bool ThreadManager::PostDelayedTask(int id, std::function<void()> task, int delay_ms) {
  std::shared_ptr<MessageLoopProxy> loop = Find(id);
  if (!loop || delay_ms < 0) return false;
  if (!loop->Queue().PushDelayed(std::move(task), std::chrono::milliseconds(delay_ms),
                                 TaskQueue::Clock::now())) {
    return false;
  }
  loop->Wake();
  return true;
}

void ThreadManager::SetCurrentLoop(std::shared_ptr<MessageLoopProxy> loop) {
  // Without this the table would keep the ended loop alive and go on accepting tasks for it.
  if (!loop && t_id >= 0) UnregisterThread();
  t_loop = std::move(loop);
}

std::shared_ptr<MessageLoopProxy> ThreadManager::CurrentLoop() { return t_loop; }

}  // namespace base
