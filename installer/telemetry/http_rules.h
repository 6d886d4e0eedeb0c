// Rules of the HTTP requester that need no network: result codes and how the
// reply pieces are collected.
#pragma once

#include <cstddef>
#include <string>

namespace telemetry {

enum HttpResult : int {
  kHttpDone = 0,      // sent and the reply read completely
  kHttpFailed = 1,    // not an HTTP(S) address, or an internet error
  kHttpTimedOut = 2,  // the internet error was a time-out
};

inline constexpr unsigned long kInternetTimeout = 12002;  // ERROR_INTERNET_TIMEOUT

// The result code of an internet error raised during a request.
HttpResult HttpResultForError(unsigned long error);

// Appends one piece read into the buffer, up to its first zero byte.
void AppendReplyPiece(std::string& collected, const char* piece, size_t length);

// The reply is never used: this much of it is read, the rest is left unread.
inline constexpr size_t kReplyLimit = 64 * 1024;
inline constexpr size_t kReplyPieceSize = 1024;

// Bytes to ask for next when `read` bytes of the reply are in: a whole piece
// while the limit allows, 0 once it is reached.
size_t NextPieceSize(size_t read);

// What one request may receive in all, counted at the socket: the status
// line and headers (a service may send them without end; WinInet keeps
// every line in memory), the part of the body that is read, and room for
// what WinInet reads ahead and its framing. Past this, receiving fails.
inline constexpr size_t kHeaderLimit = 64 * 1024;
inline constexpr size_t kReceiveLimit = kHeaderLimit + kReplyLimit + 32 * 1024;

// Time-outs set on every request handle. The defaults are those Windows
// documents for WinInet; set explicitly so a silent server cannot block for
// ever where the platform waits without limit. Each one restarts with every
// byte that arrives, so the whole request (connecting with its retries,
// sending, the whole reply) also has a deadline of its own; no single wait
// is allowed to run past it.
struct HttpTimeouts {
  unsigned long connect_ms = 60000;
  unsigned long send_ms = 30000;
  unsigned long receive_ms = 30000;
  unsigned long total_ms = 30000;
};

// A time-out as set on the request: never longer than the deadline.
unsigned long CappedTimeout(unsigned long timeout_ms, unsigned long total_ms);

// A request still running at its deadline is aborted; its thread has ended
// this long after at the latest, before the call returns.
inline constexpr unsigned long kAbortGraceMs = 5000;

// The longest a request takes from the call to its return.
inline constexpr unsigned long MostRequestTime(const HttpTimeouts& timeouts) {
  return timeouts.total_ms + kAbortGraceMs;
}

}  // namespace telemetry
