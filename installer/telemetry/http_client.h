// The installer's small HTTP requester over WinInet: one GET for a full
// address, the reply body as wide text and a result code of HttpResult.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <string>

#include "installer/telemetry/http_rules.h"

class CHttpClient {
 public:
  // The time-outs are the documented Windows defaults; tests shorten them.
  explicit CHttpClient(const telemetry::HttpTimeouts& timeouts = telemetry::HttpTimeouts());
  virtual ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // 0 done, 1 failed or not an HTTP(S) address, 2 timed out. One at a time.
  int SendGetRequest(const std::wstring& address, std::wstring& reply);
  // Closes the request and the connection; the session stays.
  void CloseRequest();

  // The internet error that ended the last request, 0 when there was none.
  DWORD last_error() const { return last_error_; }

 private:
  struct HandleCloser {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
  };
  using Handle = std::unique_ptr<void, HandleCloser>;

  int Fail();
  void SetTimeouts(HINTERNET handle);

  // Declared in acquisition order: destroyed request, connection, session.
  Handle session_;
  Handle connection_;
  Handle request_;
  telemetry::HttpTimeouts timeouts_;
  DWORD last_error_ = 0;
};
