// Where redirected navigations go. The engine reports a redirect's new
// address on its IO thread and then asks before the navigation with the
// request as it began; the target is kept by request identifier in between.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace comp {

template <typename Address>
class RedirectTargets {
 public:
  // A redirect that never reaches the question is forgotten after this many.
  static constexpr size_t kLimit = 64;

  void Record(uint64_t request_id, Address target) {
    if (request_id == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : entries_) {
      if (entry.first == request_id) {
        entry.second = std::move(target);
        return;
      }
    }
    if (entries_.size() == kLimit) entries_.pop_front();
    entries_.emplace_back(request_id, std::move(target));
  }

  // The latest target recorded for the request, once.
  std::optional<Address> Take(uint64_t request_id) {
    if (request_id == 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != request_id) continue;
      std::optional<Address> target(std::move(it->second));
      entries_.erase(it);
      return target;
    }
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::deque<std::pair<uint64_t, Address>> entries_;
};

}  // namespace comp
