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

// Time-outs set on every request handle. The defaults are those Windows
// documents for WinInet; set explicitly so a silent server cannot block for
// ever where the platform waits without limit.
struct HttpTimeouts {
  unsigned long connect_ms = 60000;
  unsigned long send_ms = 30000;
  unsigned long receive_ms = 30000;
};

}  // namespace telemetry
