// A bound on what WinInet receives for one request on the calling thread.
// WinInet reads the status line and headers inside HttpSendRequest, where no
// code of ours runs, and a blocking read cannot be interrupted everywhere
// (Wine finishes it whatever handle is closed), so the bound sits where
// every byte passes: WinInet's own receive call, taken over in its import
// table once per process. Other threads' receives pass through untouched.
#pragma once

#include <windows.h>

#include <cstddef>

namespace telemetry {

// What the thread may still receive, read by the receive hook.
struct ReceiveBudget {
  size_t bytes_left = 0;
  DWORD deadline_tick = 0;
  bool refused = false;  // a receive was refused: bytes used up, or past the deadline
};

class ScopedReceiveBound {
 public:
  // Receives on this thread fail once `bytes` have arrived or at
  // `deadline_tick` (GetTickCount), and no wait for data lasts past it.
  ScopedReceiveBound(size_t bytes, DWORD deadline_tick);
  ~ScopedReceiveBound();
  ScopedReceiveBound(const ScopedReceiveBound&) = delete;
  ScopedReceiveBound& operator=(const ScopedReceiveBound&) = delete;

  // True when WinInet's receive could be taken over here.
  bool active() const { return active_; }
  bool refused() const { return budget_.refused; }

 private:
  ReceiveBudget budget_;
  bool active_ = false;
};

}  // namespace telemetry
