/*
 * Keeps queued closures in a shared map under rising ids, so they run in the order queued, while
 * each remover holds only a weak pointer and its id.
 */
#include "client/browser/browser_process/after_created_tasks.h"

#include <utility>

namespace comp {

AfterCreatedTasks::AfterCreatedTasks() : tasks_(std::make_shared<Map>()) {}

AfterCreatedTasks::Remover AfterCreatedTasks::Add(Task task) {
  if (!task) return [] {};
  const uint64_t id = next_id_++;
  tasks_->emplace(id, std::move(task));
  std::weak_ptr<Map> weak = tasks_;
  return [weak, id] {
    if (auto tasks = weak.lock()) tasks->erase(id);
  };
}

void AfterCreatedTasks::RunAll() {
  Map ready;
  // Emptied before the first call, so a task may call Add without disturbing the loop.
  ready.swap(*tasks_);
  for (auto& entry : ready) entry.second();
}

}  // namespace comp
