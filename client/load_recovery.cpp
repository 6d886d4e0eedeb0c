#include "client/load_recovery.h"

#include "client/browser/cef/string.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace client {

using Kind = comp::CefControlBase::LoadEvent::Kind;

void LoadRecovery::Attach(comp::CefControlBase* control, HWND window,
                          std::function<void()> bound_passed) {
  control_ = control;
  window_ = window;
  bound_passed_ = std::move(bound_passed);
  control_->SetLoadWatchCallback(
      ToWeakCallback([this](const comp::CefControlBase::LoadEvent& event) { OnLoadEvent(event); }));
  control_->SetRenderProcessTerminatedCallback(
      ToWeakCallback([this](cef_termination_status_t) { OnRendererEnded(); }));
}

void LoadRecovery::LoadOwnAddress(std::wstring address) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (!control_) return;
  own_address_ = std::move(address);
  ++retry_ticket_;  // a retry due now would load the failed address again
  ArmBound(watch_.Begin(own_address_));
  control_->LoadURL(cef::String::FromWide(own_address_));
}

void LoadRecovery::OnLoadEvent(const comp::CefControlBase::LoadEvent& event) {
  std::optional<LoadFailure> failure;
  switch (event.kind) {
    case Kind::kLoading:
    case Kind::kIdle:
      ArmBound(watch_.LoadingChanged(event.kind == Kind::kLoading));
      return;
    case Kind::kMainStart:
      watch_.Committed();
      return;
    case Kind::kCertificateRefused:
      watch_.CertificateRefused(event.code, event.address);
      return;
    case Kind::kMainError:
      failure = watch_.Error(event.code, event.address);
      break;
    case Kind::kMainEnd:
      // The retry button's function lives as long as the browser; one
      // registration is kept, later ones fail harmlessly.
      RegisterRetryFunction();
      failure = watch_.Ended(event.code, event.address);
      break;
  }
  if (failure) ShowFailure(*failure);
}

void LoadRecovery::ArmBound(std::optional<uint64_t> ticket) {
  if (!ticket) return;
  base::ThreadManager::PostDelayedTask(base::kUiThread,
                                       ToWeakCallback([this, t = *ticket] { OnBoundPassed(t); }),
                                       static_cast<int>(LoadWatch::kBoundMs));
}

void LoadRecovery::OnBoundPassed(uint64_t ticket) {
  if (std::optional<LoadFailure> failure = watch_.BoundPassed(ticket)) {
    // The server took the connection and never answers: the engine would
    // wait for ever.
    control_->StopLoad();
    ShowFailure(*failure);
  }
  if (bound_passed_) bound_passed_();
}

void LoadRecovery::ShowFailure(const LoadFailure& failure) {
  // Under the failed address: the page's own origin, which the policy has
  // let through already; it fetches nothing.
  control_->ShowOwnPage(FailurePage(failure), cef::String::FromWide(watch_.RetryAddress()));
  const uint64_t ticket = ++retry_ticket_;
  const uint64_t delay_ms = watch_.NextRetryDelayMs();
  base::ThreadManager::PostDelayedTask(
      base::kUiThread, ToWeakCallback([this, ticket, delay_ms] { OnRetryDue(ticket, delay_ms); }),
      static_cast<int>(delay_ms));
}

void LoadRecovery::OnRetryDue(uint64_t ticket, uint64_t delay_ms) {
  if (ticket != retry_ticket_ || !watch_.Failed()) return;
  if (!IsWindowVisible(window_) || IsIconic(window_)) {
    // Tried again only while the player can see it; looked at again later.
    base::ThreadManager::PostDelayedTask(
        base::kUiThread, ToWeakCallback([this, ticket, delay_ms] { OnRetryDue(ticket, delay_ms); }),
        static_cast<int>(delay_ms));
    return;
  }
  Retry();
}

void LoadRecovery::Retry() {
  ++retry_ticket_;
  ArmBound(watch_.Begin(watch_.RetryAddress()));
  control_->LoadURL(cef::String::FromWide(watch_.RetryAddress()));
}

void LoadRecovery::RegisterRetryFunction() {
  // Any page of this browser may call it: it only loads again the address
  // that failed, and only while its failure is shown.
  control_->RegisterNativeFunction(
      std::wstring(kRetryFunction, kRetryFunction + sizeof(kRetryFunction) - 1),
      ToWeakCallback([this](const std::string&, const comp::NativeReplyFunction& reply) {
        if (watch_.Failed()) Retry();
        if (reply) reply(false, "{}");
      }),
      false);
}

void LoadRecovery::OnRendererEnded() {
  // A page whose renderer is gone stays white.
  if (!own_address_.empty() && renderer_reloads_.Allow(GetTickCount64())) {
    LoadOwnAddress(own_address_);
  }
}

}  // namespace client
