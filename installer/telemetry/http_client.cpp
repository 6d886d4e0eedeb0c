#include "installer/telemetry/http_client.h"

#include <process.h>

#include <new>

#include "installer/telemetry/receive_bound.h"
#include "platform/text/utf.h"

namespace {

constexpr wchar_t kUserAgent[] =
    L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)";
constexpr DWORD_PTR kContext = 1;
constexpr DWORD kMaxUrlPart = 2084;
constexpr const wchar_t* kExtraHeaders[] = {
    L"Accept: *,*/*\r\n",
    L"Accept-Language: zh-cn\r\n",
    L"Content-Type: application/x-www-form-urlencoded\r\n",
};

HINTERNET OpenSession() {
  HINTERNET session = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session) {
    DWORD_PTR context = kContext;
    InternetSetOptionW(session, INTERNET_OPTION_CONTEXT_VALUE, &context, sizeof(context));
  }
  return session;
}

// One request, shared by the caller and the thread that runs it; the last of
// the two to let go frees it. The caller reads the results only once the
// thread has ended.
struct RequestJob {
  LONG refs = 2;
  platform::ScopedInternet session;
  // Closed by whichever comes first: the thread when it is done, or the
  // caller at the deadline, which aborts a call still under way (Windows).
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  std::wstring host;
  std::wstring object;
  INTERNET_PORT port = 0;
  bool secure = false;
  telemetry::HttpTimeouts timeouts;
  DWORD deadline_tick = 0;
  int result = telemetry::kHttpFailed;
  DWORD error = 0;
  std::string body;
};

LONG g_running_requests = 0;

void Release(RequestJob* job) {
  if (InterlockedDecrement(&job->refs) == 0) delete job;
}

void CloseHandleOnce(HINTERNET* slot) {
  HINTERNET handle = InterlockedExchangePointer(slot, nullptr);
  if (handle) (void)InternetCloseHandle(handle);  // nothing more to do with it
}

// Request first, then connection.
void CloseRequestHandles(RequestJob* job) {
  CloseHandleOnce(&job->request);
  CloseHandleOnce(&job->connection);
}

void SetTimeouts(HINTERNET handle, const telemetry::HttpTimeouts& timeouts) {
  // Set on the request handle: that is where every platform honours them.
  const struct {
    DWORD option;
    DWORD value;
  } settings[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT,
       telemetry::CappedTimeout(timeouts.connect_ms, timeouts.total_ms)},
      {INTERNET_OPTION_SEND_TIMEOUT, telemetry::CappedTimeout(timeouts.send_ms, timeouts.total_ms)},
      {INTERNET_OPTION_RECEIVE_TIMEOUT,
       telemetry::CappedTimeout(timeouts.receive_ms, timeouts.total_ms)},
  };
  for (const auto& s : settings) {
    DWORD value = s.value;
    (void)InternetSetOptionW(handle, s.option, &value, sizeof(value));  // best effort
  }
}

int Failed(RequestJob* job) {
  job->error = GetLastError();
  job->body.clear();
  return telemetry::HttpResultForError(job->error);
}

// Handles are published before use so the caller can close them to abort.
HINTERNET Publish(HINTERNET* slot, HINTERNET handle) {
  InterlockedExchangePointer(slot, handle);
  return handle;
}

int Perform(RequestJob* job) {
  HINTERNET connection =
      Publish(&job->connection,
              InternetConnectW(job->session.get(), job->host.c_str(), job->port, nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, INTERNET_FLAG_KEEP_CONNECTION, kContext));
  if (!connection) return Failed(job);
  // A redirect is not followed: the report has reached the service, and a
  // redirect to itself would otherwise repeat the request without end.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (job->secure) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request =
      Publish(&job->request,
              HttpOpenRequestW(connection, L"GET", job->object.empty() ? L"/" : job->object.c_str(),
                               nullptr, nullptr, nullptr, flags, kContext));
  if (!request) return Failed(job);
  SetTimeouts(request, job->timeouts);
  for (const wchar_t* header : kExtraHeaders) {
    // Added one by one: a header of that name already there is kept.
    (void)HttpAddRequestHeadersW(request, header, static_cast<DWORD>(-1),
                                 HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  }
  if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return Failed(job);

  DWORD length = 0;
  DWORD length_size = sizeof(length);
  const bool has_length =
      HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length,
                     &length_size, nullptr) != FALSE;
  char piece[telemetry::kReplyPieceSize + 1] = {};
  size_t read = 0;
  for (size_t want; (want = telemetry::NextPieceSize(read)) > 0;) {
    DWORD got = 0;
    if (!InternetReadFile(request, piece, static_cast<DWORD>(want), &got)) {
      return Failed(job);
    }
    if (got == 0) {
      // The server closed before the length it announced: not a whole reply.
      if (has_length && read < length) {
        SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
        return Failed(job);
      }
      break;
    }
    read += got;
    piece[got] = '\0';
    telemetry::AppendReplyPiece(job->body, piece, got);
    ZeroMemory(piece, sizeof(piece));
  }
  return telemetry::kHttpDone;
}

unsigned __stdcall RunRequest(void* param) {
  auto* job = static_cast<RequestJob*>(param);
  InterlockedIncrement(&g_running_requests);
  {
    telemetry::ScopedReceiveBound bound(telemetry::kReceiveLimit, job->deadline_tick);
    job->result = Perform(job);
    // Ended by the bound or at the deadline: cut short by us, whatever
    // error WinInet made of it.
    if (job->result != telemetry::kHttpDone &&
        (bound.refused() || static_cast<LONG>(GetTickCount() - job->deadline_tick) >= 0)) {
      job->result = telemetry::kHttpFailed;
      job->error = ERROR_INTERNET_OPERATION_CANCELLED;
      job->body.clear();
    }
    // Closing may read on (WinInet drains a reply to keep the connection):
    // still within the bound.
    CloseRequestHandles(job);
    job->session.Reset();
  }
  Release(job);
  InterlockedDecrement(&g_running_requests);
  return 0;
}

}  // namespace

CHttpClient::CHttpClient(const telemetry::HttpTimeouts& timeouts)
    : session_(OpenSession()), timeouts_(timeouts) {}

CHttpClient::~CHttpClient() = default;

long CHttpClient::RunningRequests() {
  return InterlockedCompareExchange(&g_running_requests, 0, 0);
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

  auto* job = new (std::nothrow) RequestJob;
  if (!job) return telemetry::kHttpFailed;
  job->host = host;
  job->object = object;
  job->port = parts.nPort;
  job->secure = secure;
  job->timeouts = timeouts_;
  job->deadline_tick = GetTickCount() + timeouts_.total_ms;
  job->session = std::move(session_);
  platform::ScopedHandle thread(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunRequest, job, 0, nullptr)));
  if (!thread) {
    last_error_ = GetLastError();
    session_ = std::move(job->session);
    job->refs = 1;
    Release(job);
    return telemetry::kHttpFailed;
  }
  // The next request on this client gets a session of its own.
  session_.Reset(OpenSession());

  // The thread ends by itself at the deadline: every wait it makes is capped
  // there and the receive bound refuses data after it. Should a call still
  // run, closing its handles aborts it (Windows); then it is waited for, a
  // grace period at most, so no request goes on receiving after this returns.
  DWORD waited = WaitForSingleObject(thread.get(), timeouts_.total_ms);
  if (waited == WAIT_TIMEOUT) {
    CloseRequestHandles(job);
    waited = WaitForSingleObject(thread.get(), telemetry::kAbortGraceMs);
  }
  int result = telemetry::kHttpFailed;
  if (waited == WAIT_OBJECT_0) {
    result = job->result;
    last_error_ = job->error;
    reply = platform::Utf8ToWide(job->body);
  } else {
    last_error_ = ERROR_INTERNET_OPERATION_CANCELLED;  // left to end, and free, on its own
  }
  Release(job);
  return result;
}
