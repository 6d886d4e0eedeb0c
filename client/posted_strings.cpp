/*
 * Keeps strings alive while their addresses travel through a message queue, in a map keyed by that
 * address. Add records a copy for one receiver; afterwards either Take hands it over or Drop frees
 * it. All access goes through one mutex, so sender and receiver may run on different threads.
 */
#include "client/posted_strings.h"

namespace client {

const std::wstring* PostedStrings::Add(const void* receiver, std::wstring text) {
  auto copy = std::make_unique<std::wstring>(std::move(text));
  // Read before the move below empties `copy`; the heap string stays where it is, so its address
  // remains good as key and payload.
  const std::wstring* raw = copy.get();
  std::lock_guard<std::mutex> lock(mutex_);
  entries_[reinterpret_cast<std::uintptr_t>(raw)] = Entry{receiver, std::move(copy)};
  return raw;
}

std::unique_ptr<std::wstring> PostedStrings::Take(const void* receiver, std::uintptr_t payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(payload);
  // The payload is only compared as a number. One recorded for another receiver stays in the map
  // for that receiver.
  if (it == entries_.end() || it->second.receiver != receiver) return nullptr;
  std::unique_ptr<std::wstring> text = std::move(it->second.text);
  // With the entry gone, a second Take of the same payload gives nullptr.
  entries_.erase(it);
  return text;
}

void PostedStrings::Drop(const void* receiver) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->second.receiver == receiver ? entries_.erase(it) : std::next(it);
  }
}

size_t PostedStrings::PendingFor(const void* receiver) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& [payload, entry] : entries_) n += entry.receiver == receiver ? 1 : 0;
  return n;
}

}  // namespace client
