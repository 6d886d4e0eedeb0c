/*
 * Lets a test run its thread's posted tasks by hand, each batch taken from the queue before its
 * first task is called.
 */
#include "tests/lib/testkit/fake_loop.h"

#include <vector>

namespace testkit {

void FakeLoop::RunDue(std::chrono::milliseconds ahead) {
  std::vector<base::TaskQueue::Task> due;
  // With `ahead` at 100 ms, a task due in 80 ms runs now, without sleeping.
  Queue().TakeDue(base::TaskQueue::Clock::now() + ahead, &due);
  for (auto& task : due) task();
}

void FakeLoop::Drain() {
  std::vector<base::TaskQueue::Task> due;
  do {
    due.clear();
    Queue().TakeDue(base::TaskQueue::Clock::now(), &due);
    for (auto& task : due) task();
  } while (!due.empty());
}

FakeKitThread::FakeKitThread(int id) {
  base::ThreadManager::SetCurrentLoop(loop_);
  registered_ = base::ThreadManager::RegisterThread(id);
}

FakeKitThread::~FakeKitThread() {
  // A failed registration may mean the thread was registered earlier; that one stays.
  if (registered_) base::ThreadManager::UnregisterThread();
  base::ThreadManager::SetCurrentLoop(nullptr);
}

}  // namespace testkit
