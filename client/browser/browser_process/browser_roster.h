// The browsers created through one handler, in creation order, and which of
// them is current. Changed on the UI thread only; the handler keeps a locked
// copy of the current browser for engine threads.
#pragma once

#include <utility>
#include <vector>

namespace comp {

// `Ref` is a nullable reference to a browser (a smart pointer); `Same` tells
// whether two references name the same browser (the engine's IsSame).
template <typename Ref, typename Same>
class BrowserRoster {
 public:
  explicit BrowserRoster(Same same = Same()) : same_(std::move(same)) {}

  // Appends `browser` and makes it current. Returns the browser that was
  // current before (to be told it is hidden), or an empty reference.
  Ref Add(Ref browser) {
    Ref previous = current_;
    list_.push_back(browser);
    current_ = std::move(browser);
    return previous;
  }

  struct Removal {
    bool found = false;
    // The browser that became current because the current one closed (to
    // be shown again and reloaded); empty otherwise.
    Ref new_current;
  };

  // Removes the first browser that is the same as `browser`. When it was the
  // current one, the last browser left becomes current (or none).
  Removal Remove(const Ref& browser) {
    Removal result;
    for (auto it = list_.begin(); it != list_.end(); ++it) {
      if (!same_(*it, browser)) continue;
      list_.erase(it);
      result.found = true;
      if (current_ && same_(current_, browser)) {
        current_ = list_.empty() ? Ref() : list_.back();
        result.new_current = current_;
      }
      break;
    }
    return result;
  }

  const Ref& Current() const { return current_; }
  const std::vector<Ref>& List() const { return list_; }

 private:
  Same same_;
  std::vector<Ref> list_;
  Ref current_;
};

}  // namespace comp
