// Tasks waiting for one kit thread: immediate and delayed ones, filled from
// any thread and drained by the thread's message loop. Portable.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace base {

class TaskQueue {
 public:
  using Clock = std::chrono::steady_clock;
  using Task = std::function<void()>;

  // Both return false only for an empty task or a negative delay.
  bool Push(Task task);
  bool PushDelayed(Task task, std::chrono::milliseconds delay, Clock::time_point now);

  // Moves every task that is due at `now` into `out`, oldest first (immediate
  // tasks in posting order, then delayed ones by due time, ties by order).
  void TakeDue(Clock::time_point now, std::vector<Task>* out);
  // The oldest task due at `now` (in the order above); false when none is.
  // A loop that takes one task at a time keeps posting order even when a
  // task runs a nested loop that drains the queue meanwhile.
  bool TakeNextDue(Clock::time_point now, Task* out);
  size_t CountDue(Clock::time_point now) const;

  // Milliseconds until the earliest delayed task, 0 when something is due,
  // -1 when nothing waits.
  int64_t MillisecondsUntilNext(Clock::time_point now) const;

  bool Empty() const;

 private:
  struct Delayed {
    Clock::time_point due;
    uint64_t order;
    Task task;
    bool operator>(const Delayed& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };

  mutable std::mutex mutex_;
  std::deque<Task> immediate_;
  std::vector<Delayed> delayed_;  // a heap, earliest first
  uint64_t next_order_ = 0;
};

}  // namespace base
