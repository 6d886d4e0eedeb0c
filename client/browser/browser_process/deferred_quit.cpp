#include "client/browser/browser_process/deferred_quit.h"

namespace comp {

bool DeferredQuit::Ask() {
  if (pending_) return false;
  pending_ = true;
  closing_only_ = false;
  return true;
}

bool DeferredQuit::Check(int open, int closing, Clock::time_point now) {
  if (!pending_) return false;
  bool quit = open <= 0;
  if (!quit && open - closing <= 0) {
    // Every browser left has been asked to close: wait for it, not for ever.
    if (!closing_only_) {
      closing_only_ = true;
      deadline_ = now + grace_;
    }
    quit = now >= deadline_;
  } else {
    closing_only_ = false;  // a browser the player still uses
  }
  if (quit) pending_ = false;
  return quit;
}

}  // namespace comp
