#include "installer/telemetry/http_client.h"

#include "installer/telemetry/ansi_text.h"

namespace {

constexpr wchar_t kUserAgent[] =
    L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";
constexpr DWORD_PTR kContext = 1;
constexpr DWORD kMaxUrlPart = 2084;
constexpr DWORD kPieceSize = 1024;
constexpr const wchar_t* kExtraHeaders[] = {
    L"Accept: *,*/*\r\n",
    L"Accept-Language: zh-cn\r\n",
    L"Content-Type: application/x-www-form-urlencoded\r\n",
};

}  // namespace

CHttpClient::CHttpClient(const telemetry::HttpTimeouts& timeouts)
    : session_(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)),
      timeouts_(timeouts) {
  if (session_) {
    DWORD_PTR context = kContext;
    InternetSetOptionW(session_.get(), INTERNET_OPTION_CONTEXT_VALUE, &context, sizeof(context));
  }
}

CHttpClient::~CHttpClient() { CloseRequest(); }

void CHttpClient::CloseRequest() {
  request_.reset();
  connection_.reset();
}

int CHttpClient::Fail() {
  last_error_ = GetLastError();
  CloseRequest();
  return telemetry::HttpResultForError(last_error_);
}

void CHttpClient::SetTimeouts(HINTERNET handle) {
  // Set on the request handle: that is where every platform honours them.
  const struct {
    DWORD option;
    DWORD value;
  } settings[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT, timeouts_.connect_ms},
      {INTERNET_OPTION_SEND_TIMEOUT, timeouts_.send_ms},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts_.receive_ms},
  };
  for (const auto& s : settings) {
    DWORD value = s.value;
    (void)InternetSetOptionW(handle, s.option, &value, sizeof(value));  // best effort
  }
}

int CHttpClient::SendGetRequest(const std::wstring& address, std::wstring& reply) {
  reply.clear();
  last_error_ = 0;
  if (!session_) return telemetry::kHttpFailed;

  // No escaping or unescaping: the address travels as the caller built it.
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) {
    return telemetry::kHttpFailed;
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) return telemetry::kHttpFailed;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (host.empty() || host.size() > kMaxUrlPart || object.size() > kMaxUrlPart) {
    return telemetry::kHttpFailed;
  }

  connection_.reset(InternetConnectW(session_.get(), host.c_str(), parts.nPort, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, INTERNET_FLAG_KEEP_CONNECTION,
                                     kContext));
  if (!connection_) return Fail();
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  request_.reset(HttpOpenRequestW(connection_.get(), L"GET", object.empty() ? L"/" : object.c_str(),
                                  nullptr, nullptr, nullptr, flags, kContext));
  if (!request_) return Fail();
  SetTimeouts(request_.get());
  for (const wchar_t* header : kExtraHeaders) {
    // Added one by one: a header of that name already there is kept.
    (void)HttpAddRequestHeadersW(request_.get(), header, static_cast<DWORD>(-1),
                                 HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  }
  if (!HttpSendRequestW(request_.get(), nullptr, 0, nullptr, 0)) return Fail();

  std::string body;
  char piece[kPieceSize + 1] = {};
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request_.get(), piece, kPieceSize, &read)) return Fail();
    if (read == 0) break;
    piece[read] = '\0';
    telemetry::AppendReplyPiece(body, piece, read);
    ZeroMemory(piece, sizeof(piece));
  }
  reply = telemetry::FromUtf8(body);
  CloseRequest();
  return telemetry::kHttpDone;
}
