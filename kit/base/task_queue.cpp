/*
 * Keeps two stores under one mutex: a deque for tasks to run at once and a binary heap for tasks
 * with a due time. TakeNextDue empties the deque before it looks at the heap. Callers pass in
 * `now`, so no method reads the clock itself.
 */
#include "kit/base/task_queue.h"

#include <algorithm>

namespace base {

bool TaskQueue::Push(Task task) {
  if (!task) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  immediate_.push_back(std::move(task));
  return true;
}

bool TaskQueue::PushDelayed(Task task, std::chrono::milliseconds delay, Clock::time_point now) {
  if (!task || delay.count() < 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // The number is drawn under the lock, so two tasks due at the same instant leave the heap in
  // posting order.
  delayed_.push_back(Delayed{now + delay, next_order_++, std::move(task)});
  std::push_heap(delayed_.begin(), delayed_.end(), std::greater<Delayed>());
  return true;
}

void TaskQueue::TakeDue(Clock::time_point now, std::vector<Task>* out) {
  // The lock is taken anew for each task, so one pushed by another thread meanwhile is taken too.
  Task task;
  while (TakeNextDue(now, &task)) out->push_back(std::move(task));
}

bool TaskQueue::TakeNextDue(Clock::time_point now, Task* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!immediate_.empty()) {
    *out = std::move(immediate_.front());
    immediate_.pop_front();
    return true;
  }
  if (delayed_.empty() || delayed_.front().due > now) return false;
  // Moves the earliest entry to the back, where it can be removed without disturbing the heap.
  std::pop_heap(delayed_.begin(), delayed_.end(), std::greater<Delayed>());
  *out = std::move(delayed_.back().task);
  delayed_.pop_back();
  return true;
}

size_t TaskQueue::CountDue(Clock::time_point now) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return immediate_.size() +
         static_cast<size_t>(std::count_if(delayed_.begin(), delayed_.end(),
                                           [now](const Delayed& d) { return d.due <= now; }));
}

int64_t TaskQueue::MillisecondsUntilNext(Clock::time_point now) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!immediate_.empty()) return 0;
  if (delayed_.empty()) return -1;
  auto due = delayed_.front().due;
  if (due <= now) return 0;
  // The cast truncates: 2.7 ms left gives 2, so a waiter can wake early and must ask again.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
  return ms == 0 ? 1 : ms;  // never spin on a sub-millisecond rest
}

bool TaskQueue::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return immediate_.empty() && delayed_.empty();
}

}  // namespace base
