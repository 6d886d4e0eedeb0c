// Tasks for kit threads, the thread manager and weak callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "kit/base/task_queue.h"
#include "kit/base/thread_manager.h"
#include "kit/base/weak_callback.h"
#include "tests/lib/testkit/fake_loop.h"

namespace base {
namespace {

using std::chrono::milliseconds;

TEST(TaskQueue, ImmediateThenDueDelayedInOrder) {
  TaskQueue q;
  std::vector<int> ran;
  auto t0 = TaskQueue::Clock::now();
  EXPECT_TRUE(q.PushDelayed([&] { ran.push_back(3); }, milliseconds(20), t0));
  EXPECT_TRUE(q.PushDelayed([&] { ran.push_back(2); }, milliseconds(10), t0));
  EXPECT_TRUE(q.PushDelayed([&] { ran.push_back(4); }, milliseconds(20), t0));  // tie: order
  EXPECT_TRUE(q.Push([&] { ran.push_back(1); }));
  EXPECT_FALSE(q.Push(nullptr));
  EXPECT_FALSE(q.PushDelayed([] {}, milliseconds(-1), t0));
  EXPECT_EQ(q.MillisecondsUntilNext(t0), 0);
  EXPECT_EQ(q.CountDue(t0 + milliseconds(5)), 1u);
  EXPECT_EQ(q.CountDue(t0 + milliseconds(20)), 4u);

  std::vector<TaskQueue::Task> due;
  q.TakeDue(t0 + milliseconds(5), &due);
  for (auto& t : due) t();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(q.MillisecondsUntilNext(t0 + milliseconds(5)), 5);

  due.clear();
  q.TakeDue(t0 + milliseconds(20), &due);
  for (auto& t : due) t();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(q.MillisecondsUntilNext(t0), -1);
  EXPECT_TRUE(q.Empty());
}

TEST(ThreadManager, RegisterPostAndUnregister) {
  EXPECT_FALSE(ThreadManager::RegisterThread(0));  // no loop on this thread
  auto loop = std::make_shared<testkit::FakeLoop>();
  ThreadManager::SetCurrentLoop(loop);
  EXPECT_EQ(ThreadManager::CurrentThreadId(), -1);
  ASSERT_TRUE(ThreadManager::RegisterThread(0));
  EXPECT_FALSE(ThreadManager::RegisterThread(1));  // registered already
  EXPECT_EQ(ThreadManager::CurrentThreadId(), 0);

  int ran = 0;
  // Posting from another thread reaches this thread's loop.
  std::thread other([&] {
    EXPECT_EQ(ThreadManager::CurrentThreadId(), -1);
    EXPECT_FALSE(ThreadManager::RegisterThread(0));  // other thread, no loop
    EXPECT_TRUE(ThreadManager::PostTask(0, [&] { ++ran; }));
    EXPECT_TRUE(ThreadManager::PostDelayedTask(
        0, [&] { ran += 10; }, 50));
    EXPECT_FALSE(ThreadManager::PostTask(7, [] {}));
    EXPECT_FALSE(ThreadManager::PostDelayedTask(
        0, [] {}, -1));
  });
  other.join();
  EXPECT_EQ(ran, 0);  // nothing runs before the loop does
  EXPECT_EQ(loop->wakes, 2);
  loop->RunDue(std::chrono::hours(1));
  EXPECT_EQ(ran, 11);

  EXPECT_TRUE(ThreadManager::UnregisterThread());
  EXPECT_FALSE(ThreadManager::UnregisterThread());
  EXPECT_FALSE(ThreadManager::PostTask(0, [] {}));
  ThreadManager::SetCurrentLoop(nullptr);
}

class Receiver : public SupportWeakCallback {
 public:
  int calls = 0;
  int Add(int v) { return calls += v; }
};

TEST(WeakCallback, DoesNothingOnceTheObjectIsGone) {
  auto r = std::make_unique<Receiver>();
  auto cb = r->ToWeakCallback([p = r.get()](int v) { return p->Add(v); });
  std::function<void()> task = r->ToWeakCallback([p = r.get()] { p->Add(100); });
  EXPECT_EQ(cb(2), 2);
  task();
  EXPECT_EQ(r->calls, 102);
  r.reset();
  EXPECT_TRUE(cb.Expired());
  EXPECT_EQ(cb(5), 0);  // default result, no call
  task();               // no call, no crash (ASan would see a use after free)
}

TEST(WeakCallback, CopiesOfAnObjectHaveTheirOwnFlag) {
  Receiver a;
  auto cb = a.ToWeakCallback([] { return 1; });
  {
    Receiver b = a;
    (void)b;
  }
  EXPECT_EQ(cb(), 1);  // destroying the copy did not expire a's callbacks
}

TEST(WeakCallback, CheckedFromManyThreads) {
  // Engine threads call weak callbacks while the owner goes away.
  auto r = std::make_unique<Receiver>();
  std::atomic<int> done{0};
  auto cb = r->ToWeakCallback([] { return 1; });
  std::vector<std::thread> threads;
  std::atomic<int> sum{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 2000; ++k) sum += cb();
      ++done;
    });
  }
  r.reset();
  for (auto& t : threads) t.join();
  EXPECT_EQ(done, 4);
  EXPECT_LE(sum, 8000);
  EXPECT_EQ(cb(), 0);
}

}  // namespace
}  // namespace base
