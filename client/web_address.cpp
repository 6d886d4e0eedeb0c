#include "client/web_address.h"

namespace client {
namespace {

wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = LowerAscii(c);
  return out;
}

bool IsSlash(wchar_t c) { return c == L'/' || c == L'\\'; }

// "" -> the default; digits up to 65535; nullopt for anything else.
std::optional<int> ParsePort(std::wstring_view digits, int default_port) {
  if (digits.empty()) return default_port;
  int port = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    port = port * 10 + (c - L'0');
    if (port > 65535) return std::nullopt;
  }
  return port;
}

// Host and port of an authority without user information.
std::optional<WebOrigin> ParseHostPort(std::wstring_view scheme, std::wstring_view host_port) {
  const int default_port = scheme == L"https" ? 443 : 80;
  std::wstring_view host = host_port;
  std::wstring_view port;
  if (!host_port.empty() && host_port[0] == L'[') {
    const size_t close = host_port.find(L']');
    if (close == std::wstring_view::npos) return std::nullopt;
    host = host_port.substr(0, close + 1);
    std::wstring_view rest = host_port.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != L':') return std::nullopt;
      port = rest.substr(1);
    }
  } else if (const size_t colon = host_port.find(L':'); colon != std::wstring_view::npos) {
    host = host_port.substr(0, colon);
    port = host_port.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  std::optional<int> number = ParsePort(port, default_port);
  if (!number) return std::nullopt;
  return WebOrigin{std::wstring(scheme), Lower(host), *number};
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::wstring_view address) {
  const size_t colon = address.find(L':');
  if (colon == std::wstring_view::npos) return std::nullopt;
  const std::wstring scheme = Lower(address.substr(0, colon));
  if (scheme != L"http" && scheme != L"https") return std::nullopt;
  std::wstring_view rest = address.substr(colon + 1);
  if (rest.size() < 2 || !IsSlash(rest[0]) || !IsSlash(rest[1])) return std::nullopt;
  rest.remove_prefix(2);
  const size_t authority_end = rest.find_first_of(L"/\\?#");
  std::wstring_view authority = rest.substr(0, authority_end);
  if (const size_t at = authority.rfind(L'@'); at != std::wstring_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::optional<WebOrigin> origin = ParseHostPort(scheme, authority);
  if (!origin) return std::nullopt;
  WebAddress out{std::move(*origin), {}, {}};
  if (authority_end == std::wstring_view::npos) return out;
  rest.remove_prefix(authority_end);
  const size_t fragment = rest.find(L'#');
  if (fragment != std::wstring_view::npos) rest = rest.substr(0, fragment);
  const size_t question = rest.find(L'?');
  out.path = rest.substr(0, question);
  if (question != std::wstring_view::npos) out.query = rest.substr(question + 1);
  return out;
}

std::optional<WebOrigin> ParseWebOrigin(std::wstring_view origin) {
  std::optional<WebAddress> parsed = ParseWebAddress(origin);
  const size_t scheme_end = origin.find(L"://");
  if (!parsed || scheme_end == std::wstring_view::npos) return std::nullopt;
  // Nothing after the authority, and no user information.
  if (origin.find_first_of(L"/\\?#@", scheme_end + 3) != std::wstring_view::npos) {
    return std::nullopt;
  }
  return std::move(parsed->origin);
}

bool HasQueryParameter(std::wstring_view query, std::wstring_view name, std::wstring_view value) {
  query = query.substr(0, query.find(L'|'));
  while (true) {
    const size_t amp = query.find(L'&');
    std::wstring_view parameter = query.substr(0, amp);
    const size_t eq = parameter.find(L'=');
    if (eq != std::wstring_view::npos && parameter.substr(0, eq) == name &&
        parameter.substr(eq + 1) == value) {
      return true;
    }
    if (amp == std::wstring_view::npos) return false;
    query.remove_prefix(amp + 1);
  }
}

}  // namespace client
