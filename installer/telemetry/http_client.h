// The installer's small HTTP requester over WinInet: one GET for a full
// address, the reply body as wide text and a result code of HttpResult.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

#include "installer/telemetry/http_rules.h"
#include "platform/win/scoped.h"

class CHttpClient {
 public:
  // The time-outs are the documented Windows defaults; tests shorten them.
  explicit CHttpClient(const telemetry::HttpTimeouts& timeouts = telemetry::HttpTimeouts());
  virtual ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // 0 done, 1 failed, not an HTTP(S) address or past the deadline, 2 timed
  // out. At most kReplyLimit bytes of the reply are read and kReceiveLimit
  // received in all; returns within MostRequestTime(timeouts), with the
  // request's thread ended. One at a time; any thread may call.
  int SendGetRequest(const std::wstring& address, std::wstring& reply);

  // The internet error that ended the last request, 0 when there was none;
  // ERROR_INTERNET_OPERATION_CANCELLED when the deadline ended it.
  DWORD last_error() const { return last_error_; }

  // Request threads of this process still running: 0 whenever no call is
  // under way, since none is left behind.
  static long RunningRequests();

 private:
  // The session goes to each request, which closes it when it ends.
  platform::ScopedInternet session_;
  telemetry::HttpTimeouts timeouts_;
  DWORD last_error_ = 0;
};
