// What a browser window does when the page it loads fails: which failure the
// engine's codes mean, the page the client shows instead, and when it tries
// again. Portable; the window glue is load_recovery.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

enum class LoadFailureKind {
  kRefused,
  kUnreachable,
  kNameNotFound,
  kTimedOut,
  kNoAnswer,
  kReset,
  kProxy,
  kCertificate,
  kServerError,
  kNotFound,
  kOther,
};

struct LoadFailure {
  LoadFailureKind kind;
  int code;  // the engine's network error (negative) or the HTTP status
};

// Engine network errors that are a page's failure. None for codes that mean
// no failure: none at all, a load stopped or replaced (also by the client's
// own navigation policy), an address the engine hands elsewhere.
std::optional<LoadFailureKind> KindOfNetError(int net_error);
// HTTP statuses of a main document that are a failure: 404 and every 5xx.
std::optional<LoadFailureKind> KindOfHttpStatus(int http_status);

// The reason shown to the player, in Chinese (UTF-8).
std::string_view FailureReason(LoadFailureKind kind);

// The name of the page's native function that asks for a retry now.
inline constexpr char kRetryFunction[] = "RetryLoad";

// The client's own page for a failure: the reason, the code, a retry button
// and F5, both through kRetryFunction. Holds nothing of the failed address.
std::string FailurePage(const LoadFailure& failure);

// Retry intervals: 2 s, doubling, at most 60 s.
class RetryBackoff {
 public:
  static constexpr uint64_t kFirstMs = 2 * 1000;
  static constexpr uint64_t kLastMs = 60 * 1000;

  // The interval before the next retry; the one after it is longer.
  uint64_t Next();
  void Reset() { next_ms_ = kFirstMs; }

 private:
  uint64_t next_ms_ = kFirstMs;
};

// The state of a window's main-frame loads. Loads the window begins itself
// (its own address or a retry) are bounded: one whose response has not
// begun within the bound counts as a failure. Every call runs on the
// window's thread; timers stay with the caller, named by tickets.
class LoadWatch {
 public:
  static constexpr uint64_t kBoundMs = 10 * 1000;

  // The window begins loading `address`. A ticket for BoundPassed when the
  // bound starts now (the engine is loading already), none otherwise.
  std::optional<uint64_t> Begin(std::wstring address);
  // The engine started or stopped loading: the bound of a begun load starts
  // when it starts. A ticket when a bound starts.
  std::optional<uint64_t> LoadingChanged(bool is_loading);
  // The main frame's response began.
  void Committed();
  // The engine refused the certificate of the main frame's `address` with
  // `cert_error`. That load is cancelled and then fails as aborted, which
  // alone is no failure: the next such error of that address is this one.
  void CertificateRefused(int cert_error, std::wstring address);
  // The main frame failed with a network error; `failed_address` may be
  // empty.
  std::optional<LoadFailure> Error(int net_error, std::wstring_view failed_address);
  // The main frame's load of `address` ended (status 0: a document without
  // HTTP, like the client's own page).
  std::optional<LoadFailure> Ended(int http_status, std::wstring_view address);
  // The bound of `ticket` passed: a failure when that load's response never
  // began.
  std::optional<LoadFailure> BoundPassed(uint64_t ticket);

  // While a failure is shown: the address that failed, loaded by a retry.
  bool Failed() const { return failed_; }
  const std::wstring& RetryAddress() const { return address_; }
  // The interval before the next retry of the failure shown now.
  uint64_t NextRetryDelayMs() { return backoff_.Next(); }

 private:
  uint64_t StartBound();
  LoadFailure Fail(LoadFailure failure);

  std::wstring address_;
  bool engine_loading_ = false;
  bool begun_ = false;      // a load the window began, bound not started
  bool committed_ = false;  // its response began
  uint64_t ticket_ = 0;     // the bound that still counts
  bool bound_live_ = false;
  bool failed_ = false;
  RetryBackoff backoff_;
  struct Refusal {
    int cert_error;
    std::wstring address;
  };
  std::optional<Refusal> refusal_;  // until a failure or a response
};

}  // namespace client
