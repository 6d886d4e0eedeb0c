// The bridge's ordered tables, apart from the engine types: functions keyed
// by (name, owner id) and calls waiting for their result, keyed by a counter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace comp {

// Owner id of a native function every browser may call.
constexpr int64_t kAnyBrowser = -1;

// Ordered by name (UTF-16 code units, as the engine compares strings), then
// by the signed owner id (a frame id or a browser id).
struct FunctionKey {
  std::u16string name;
  int64_t owner = kAnyBrowser;
  bool operator<(const FunctionKey& o) const {
    return name != o.name ? name < o.name : owner < o.owner;
  }
};

template <typename Fn>
class FunctionTable {
 public:
  // A registration never replaces an existing entry: false then.
  bool Register(FunctionKey key, Fn fn) {
    return map_.emplace(std::move(key), std::move(fn)).second;
  }

  const Fn* Find(const FunctionKey& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  // The owner's own registration first, then the one for every owner.
  const Fn* FindOwnThenAny(const std::u16string& name, int64_t owner) const {
    if (const Fn* own = Find({name, owner})) return own;
    return Find({name, kAnyBrowser});
  }

  template <typename Pred>  // Pred(const FunctionKey&, const Fn&)
  void RemoveIf(Pred pred) {
    for (auto it = map_.begin(); it != map_.end();) {
      it = pred(it->first, it->second) ? map_.erase(it) : std::next(it);
    }
  }
  const std::map<FunctionKey, Fn>& Entries() const { return map_; }

 private:
  std::map<FunctionKey, Fn> map_;
};

// Calls waiting for their result. Ids come from a counter that starts at 0
// and only grows (wrapping around past the largest 32-bit value).
template <typename V>
class PendingCalls {
 public:
  // Stores `value` under the counter's value and advances the counter; no
  // id when that value is still pending (the counter went once around).
  std::optional<int32_t> Add(V value) {
    if (map_.count(next_)) return std::nullopt;
    const int32_t id = next_;
    map_.emplace(id, std::move(value));
    next_ = static_cast<int32_t>(static_cast<uint32_t>(next_) + 1u);
    return id;
  }

  std::optional<V> Take(int32_t id) {
    auto it = map_.find(id);
    if (it == map_.end()) return std::nullopt;
    std::optional<V> value(std::move(it->second));
    map_.erase(it);
    return value;
  }

  template <typename Pred>  // Pred(int32_t id, const V&)
  void RemoveIf(Pred pred) {
    for (auto it = map_.begin(); it != map_.end();) {
      it = pred(it->first, it->second) ? map_.erase(it) : std::next(it);
    }
  }

  size_t Size() const { return map_.size(); }
  int32_t NextId() const { return next_; }
  // For tests of the wrap-around only.
  void SetNextIdForTest(int32_t id) { next_ = id; }

 private:
  std::map<int32_t, V> map_;
  int32_t next_ = 0;
};

}  // namespace comp
