// Lets an action happen at most once per interval (milliseconds of a
// monotonic clock). Portable.
#pragma once

#include <cstdint>
#include <optional>

namespace client {

class RateLimit {
 public:
  explicit RateLimit(uint64_t interval_ms) : interval_ms_(interval_ms) {}

  // Whether the action may happen at `now_ms`; if so, it counts as done.
  bool Allow(uint64_t now_ms) {
    if (last_ms_ && now_ms - *last_ms_ < interval_ms_ && now_ms >= *last_ms_) return false;
    last_ms_ = now_ms;
    return true;
  }

 private:
  uint64_t interval_ms_;
  std::optional<uint64_t> last_ms_;
};

}  // namespace client
