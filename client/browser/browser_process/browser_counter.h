// The browsers open in this process and those of them the client has asked
// to close, counted on the UI thread: raised and lowered by the handlers as
// the engine makes and closes browsers, read by the deferred quit.
#pragma once

#include "kit/base/thread_check.h"

namespace comp {

class BrowserCounter {
 public:
  void IncrementBrowserCount() {
    KIT_CHECK_ON_THREAD(base::kUiThread);
    ++browser_count_;
  }
  void DecrementBrowserCount() {
    KIT_CHECK_ON_THREAD(base::kUiThread);
    --browser_count_;
    if (closing_browsers_ > 0) --closing_browsers_;
  }
  int BrowserCount() const {
    KIT_CHECK_ON_THREAD(base::kUiThread);
    return browser_count_;
  }
  // A control has asked the engine to close its browser.
  void BrowserClosing() {
    KIT_CHECK_ON_THREAD(base::kUiThread);
    ++closing_browsers_;
  }
  int ClosingBrowsers() const {
    KIT_CHECK_ON_THREAD(base::kUiThread);
    return closing_browsers_;
  }

 private:
  int browser_count_ = 0;
  int closing_browsers_ = 0;
};

}  // namespace comp
