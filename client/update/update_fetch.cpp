#include "client/update/update_fetch.h"

#include <windows.h>

#include <algorithm>

#include "platform/text/utf.h"
#include "platform/win/scoped.h"

namespace update {
namespace {

constexpr wchar_t kUserAgent[] = L"orvelbrsvgw-update";

void SetTimeouts(HINTERNET request, unsigned receive_ms) {
  // On the request handle: Wine ignores them on the session.
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
    DWORD value = receive_ms;
    (void)InternetSetOptionW(request, option, &value, sizeof(value));  // best effort
  }
}

bool QueryNumber(HINTERNET request, DWORD info, uint64_t* value) {
  wchar_t text[32] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (!HttpQueryInfoW(request, info, text, &size, nullptr)) return false;
  wchar_t* end = nullptr;
  unsigned long long parsed = wcstoull(text, &end, 10);
  if (end == text || *end != L'\0') return false;
  *value = parsed;
  return true;
}

std::string QueryLocation(HINTERNET request) {
  std::wstring text(2049, L'\0');
  DWORD size = static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t));
  if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, text.data(), &size, nullptr)) return {};
  text.resize(size / sizeof(wchar_t));
  return platform::WideToUtf8(text);
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

FetchError ErrorOfSystem(DWORD error) {
  // Windows says 12002 for a silent server, Wine 12030.
  return error == ERROR_INTERNET_TIMEOUT ? FetchError::kTimeout : FetchError::kNetwork;
}

}  // namespace

const char* ErrorText(FetchError error) {
  switch (error) {
    case FetchError::kNone:
      return "ok";
    case FetchError::kNoSession:
      return "no internet session";
    case FetchError::kForeignRedirect:
      return "redirect off the publisher's hosts";
    case FetchError::kTooManyRedirects:
      return "too many redirects";
    case FetchError::kStatus:
      return "unexpected status";
    case FetchError::kTooLarge:
      return "more bytes than allowed";
    case FetchError::kTimeout:
      return "too slow";
    case FetchError::kNetwork:
      return "network error";
    case FetchError::kSink:
      return "could not keep the bytes";
    case FetchError::kStopped:
      return "stopped";
  }
  return "unknown";
}

FetchOutcome Fetch(const Address& address, const std::vector<Origin>& publisher,
                   const FetchLimits& limits, const std::atomic<bool>& stop,
                   const FetchSink& sink) {
  FetchOutcome outcome;
  const ULONGLONG started = GetTickCount64();
  auto late = [&] { return GetTickCount64() - started > limits.deadline_ms; };
  platform::ScopedInternet session(
      InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) {
    outcome.error = FetchError::kNoSession;
    return outcome;
  }
  Address current = address;
  for (int redirects = 0;; ++redirects) {
    if (!IsPublisherOrigin(current.origin, publisher)) {
      outcome.error = FetchError::kForeignRedirect;
      return outcome;
    }
    const bool secure = current.origin.scheme == "https";
    platform::ScopedInternet connection(
        InternetConnectW(session.get(), platform::Utf8ToWide(current.origin.host).c_str(),
                         current.origin.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                  INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_AUTH |
                  (secure ? INTERNET_FLAG_SECURE : 0);
    platform::ScopedInternet request(
        connection
            ? HttpOpenRequestW(connection.get(), L"GET", platform::Utf8ToWide(current.path).c_str(),
                               nullptr, nullptr, nullptr, flags, 0)
            : nullptr);
    if (!request) {
      outcome.error = FetchError::kNetwork;
      outcome.system_error = GetLastError();
      return outcome;
    }
    SetTimeouts(request.get(), limits.receive_timeout_ms);
    if (!HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) {
      outcome.system_error = GetLastError();
      outcome.error = ErrorOfSystem(outcome.system_error);
      return outcome;
    }
    uint64_t status = 0;
    if (!QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, &status)) {
      outcome.error = FetchError::kNetwork;
      return outcome;
    }
    outcome.status = static_cast<int>(status);
    if (IsRedirect(outcome.status)) {
      if (redirects >= kMaxRedirects) {
        outcome.error = FetchError::kTooManyRedirects;
        return outcome;
      }
      std::optional<Address> next = ResolveRedirect(current, QueryLocation(request.get()));
      if (!next) {
        outcome.error = FetchError::kForeignRedirect;
        return outcome;
      }
      current = *next;
      if (late()) {
        outcome.error = FetchError::kTimeout;
        return outcome;
      }
      continue;
    }
    if (outcome.status != 200) {
      outcome.error = FetchError::kStatus;
      return outcome;
    }
    uint64_t announced = 0;
    if (QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH, &announced) &&
        announced > limits.max_bytes) {
      outcome.error = FetchError::kTooLarge;
      return outcome;
    }
    std::string buffer(64 * 1024, '\0');
    for (;;) {
      if (stop.load()) {
        outcome.error = FetchError::kStopped;
        return outcome;
      }
      if (late()) {
        outcome.error = FetchError::kTimeout;
        return outcome;
      }
      // A read waits until its buffer is full: ask what has arrived first, so
      // that a trickling server meets the deadline between pieces.
      DWORD available = 0;
      if (!InternetQueryDataAvailable(request.get(), &available, 0, 0)) {
        outcome.system_error = GetLastError();
        outcome.error = ErrorOfSystem(outcome.system_error);
        return outcome;
      }
      DWORD read = 0;
      DWORD wanted = static_cast<DWORD>(std::min<size_t>(available ? available : 1, buffer.size()));
      if (!InternetReadFile(request.get(), buffer.data(), wanted, &read)) {
        outcome.system_error = GetLastError();
        outcome.error = ErrorOfSystem(outcome.system_error);
        return outcome;
      }
      if (read == 0) return outcome;
      if (outcome.bytes + read > limits.max_bytes) {
        outcome.error = FetchError::kTooLarge;
        return outcome;
      }
      outcome.bytes += read;
      if (!sink(std::string_view(buffer.data(), read))) {
        outcome.error = FetchError::kSink;
        return outcome;
      }
    }
  }
}

FetchOutcome FetchText(const Address& address, const std::vector<Origin>& publisher,
                       const FetchLimits& limits, const std::atomic<bool>& stop,
                       std::string* body) {
  body->clear();
  FetchOutcome outcome = Fetch(address, publisher, limits, stop, [&](std::string_view piece) {
    body->append(piece);
    return true;
  });
  if (outcome.error != FetchError::kNone) body->clear();
  return outcome;
}

}  // namespace update
