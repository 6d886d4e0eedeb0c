// What both browser windows do when their page is lost: a failed load shows
// the client's own page (load_failure_rules.h) and is tried again by itself
// with growing intervals while the window is shown, or at once by the page's
// retry button and F5; a renderer that ends takes the window's own address
// again, at most once a minute.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/browser/browser_process/cef_control_base.h"
#include "client/load_failure_rules.h"
#include "client/rate_limit.h"
#include "kit/base/weak_callback.h"

namespace client {

class LoadRecovery : public base::SupportWeakCallback {
 public:
  // Sets the control's load-watch and renderer hooks; `window` is the host,
  // whose visibility lets retries happen. `bound_passed` runs when a load
  // the window began has taken the bound, whether it failed or shows as far
  // as it got.
  void Attach(comp::CefControlBase* control, HWND window, std::function<void()> bound_passed);
  // Loads the window's own address, kept for a renderer that ends.
  void LoadOwnAddress(std::wstring address);

 private:
  void OnLoadEvent(const comp::CefControlBase::LoadEvent& event);
  void ArmBound(std::optional<uint64_t> ticket);
  void OnBoundPassed(uint64_t ticket);
  void ShowFailure(const LoadFailure& failure);
  void OnRetryDue(uint64_t ticket, uint64_t delay_ms);
  void Retry();
  void RegisterRetryFunction();
  void OnRendererEnded();

  comp::CefControlBase* control_ = nullptr;
  HWND window_ = nullptr;
  std::function<void()> bound_passed_;
  std::wstring own_address_;
  LoadWatch watch_;
  uint64_t retry_ticket_ = 0;  // the retry timer that still counts
  // A renderer that ends again at once is not restarted in a loop.
  RateLimit renderer_reloads_{60 * 1000};
};

}  // namespace client
