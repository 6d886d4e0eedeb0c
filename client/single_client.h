// One client per user session: a second start hands over to the running
// client instead of starting a second engine on the same cache folder.
#pragma once

#include <windows.h>

#include "platform/win/scoped.h"

namespace client {

class SingleClientLock {
 public:
  SingleClientLock();
  SingleClientLock(const SingleClientLock&) = delete;
  SingleClientLock& operator=(const SingleClientLock&) = delete;

  // False when another client of this session holds the lock.
  bool Acquired() const { return acquired_; }

 private:
  platform::ScopedHandle mutex_;
  bool acquired_ = false;
};

// Brings the running client's visible window (game window first, then the
// start window) to the front; false when none is visible.
bool BringRunningClientToFront();

// The same, waiting up to `wait_ms` for a window of a client that is still
// starting (its windows appear once the engine runs); false when none came.
bool BringRunningClientToFront(DWORD wait_ms);

}  // namespace client
