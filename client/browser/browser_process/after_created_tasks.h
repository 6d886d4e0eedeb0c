// Work waiting for a handler's first browser: each closure runs once, at the
// next creation, and can be withdrawn before that through its handle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace comp {

class AfterCreatedTasks {
 public:
  using Task = std::function<void()>;

  // Withdraws its task when called (once; later calls do nothing). Safe to
  // call after the task ran or after the set is gone.
  using Remover = std::function<void()>;

  AfterCreatedTasks();

  Remover Add(Task task);
  // Runs every queued task once and empties the set. Tasks queued while
  // running wait for the next call.
  void RunAll();
  size_t Size() const { return tasks_->size(); }

 private:
  using Map = std::map<uint64_t, Task>;
  std::shared_ptr<Map> tasks_;
  uint64_t next_id_ = 0;
};

}  // namespace comp
