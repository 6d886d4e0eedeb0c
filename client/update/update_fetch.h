// One bounded GET over WinInet for the updater: redirects followed by hand
// and only to the publisher's origins, a byte limit, an overall deadline, a
// stop flag, every result a value. Never the engine's network stack.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/update/update_rules.h"

namespace update {

enum class FetchError {
  kNone,
  kNoSession,
  kForeignRedirect,  // a redirect off the publisher's origins, or unreadable
  kTooManyRedirects,
  kStatus,    // an answer other than 200
  kTooLarge,  // more bytes than allowed (announced or sent)
  kTimeout,   // the deadline passed, or the server fell silent
  kNetwork,   // connect, send or receive failed
  kSink,      // the receiver refused the bytes (e.g. the disk is full)
  kStopped,
};

const char* ErrorText(FetchError error);

struct FetchLimits {
  uint64_t max_bytes = 0;
  uint64_t deadline_ms = 0;
  unsigned receive_timeout_ms = 15000;
};

struct FetchOutcome {
  FetchError error = FetchError::kNone;
  unsigned long system_error = 0;  // the WinInet error, when there was one
  int status = 0;
  uint64_t bytes = 0;
};

// Receives the body piece by piece; false stops the transfer.
using FetchSink = std::function<bool(std::string_view piece)>;

FetchOutcome Fetch(const Address& address, const std::vector<Origin>& publisher,
                   const FetchLimits& limits, const std::atomic<bool>& stop, const FetchSink& sink);

// The whole body into *body (at most limits.max_bytes).
FetchOutcome FetchText(const Address& address, const std::vector<Origin>& publisher,
                       const FetchLimits& limits, const std::atomic<bool>& stop, std::string* body);

}  // namespace update
