// Checks the installer makes before it touches anything.
#pragma once

#include <windows.h>

#include "platform/win/scoped.h"

namespace installer {

// True on a 32-bit Windows, where the 64-bit client can never start.
bool IsSystem32Bit();

// Tells the player, in the product's language, that the client needs a
// 64-bit Windows; returns once the box is closed.
void TellClientNeeds64BitSystem();

// One installer per user at a time: a second one started meanwhile finds the
// lock held and ends without touching anything.
class InstallerLock {
 public:
  InstallerLock();
  ~InstallerLock();
  InstallerLock(const InstallerLock&) = delete;
  InstallerLock& operator=(const InstallerLock&) = delete;
  // False only when another installer of this user holds the lock.
  bool held_elsewhere() const { return held_elsewhere_; }

 private:
  platform::ScopedHandle mutex_;
  bool owned_ = false;
  bool held_elsewhere_ = false;
};

}  // namespace installer
