#include "kit/base/task_queue.h"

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
  delayed_.push(Delayed{now + delay, next_order_++, std::move(task)});
  return true;
}

void TaskQueue::TakeDue(Clock::time_point now, std::vector<Task>* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Task& t : immediate_) out->push_back(std::move(t));
  immediate_.clear();
  while (!delayed_.empty() && delayed_.top().due <= now) {
    // priority_queue::top is const; the task is moved out before pop.
    out->push_back(std::move(const_cast<Delayed&>(delayed_.top()).task));
    delayed_.pop();
  }
}

int64_t TaskQueue::MillisecondsUntilNext(Clock::time_point now) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!immediate_.empty()) return 0;
  if (delayed_.empty()) return -1;
  auto due = delayed_.top().due;
  if (due <= now) return 0;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
  return ms == 0 ? 1 : ms;  // never spin on a sub-millisecond rest
}

bool TaskQueue::Empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return immediate_.empty() && delayed_.empty();
}

}  // namespace base
