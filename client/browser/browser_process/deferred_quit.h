// When the deferred quit may end the UI loop: once no browser is open, or,
// when every browser left is one the client has asked to close, once the
// engine has not reported it closed within a grace period (a browser that
// never finishes closing must not keep the client alive for ever).
#pragma once

#include <chrono>

namespace comp {

class DeferredQuit {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DeferredQuit(Clock::duration grace) : grace_(grace) {}

  // A window asks for the quit. True when no check runs yet, so the caller
  // starts the one check; later asks join it.
  bool Ask();
  // One check with the open browsers and those of them asked to close.
  // True: the quit goes ahead now (and a later ask starts a new wait).
  bool Check(int open, int closing, Clock::time_point now);
  bool Pending() const { return pending_; }

 private:
  Clock::duration grace_;
  bool pending_ = false;
  bool closing_only_ = false;
  Clock::time_point deadline_{};
};

}  // namespace comp
