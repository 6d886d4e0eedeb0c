// http(s) addresses read the way the engine reads them: the policies compare
// origins and paths, never substrings, so an identifier in a query or a title
// cannot name a host or a test.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client {

struct WebOrigin {
  std::wstring scheme;  // "http" or "https"
  std::wstring host;    // lower case; an IPv6 literal keeps its brackets
  int port = 0;         // as written, or the scheme's default

  bool operator==(const WebOrigin& o) const {
    return scheme == o.scheme && host == o.host && port == o.port;
  }
  bool operator!=(const WebOrigin& o) const { return !(*this == o); }
};

struct WebAddress {
  WebOrigin origin;
  std::wstring_view path;   // from the authority's end to "?" or "#"; may be empty
  std::wstring_view query;  // after "?" up to "#", without the "?"
};

// nullopt for anything but an absolute http: or https: address with a host
// and a valid port. A backslash ends the authority as "/" does (as the engine
// reads these schemes); user information before "@" is skipped.
std::optional<WebAddress> ParseWebAddress(std::wstring_view address);

// "scheme://host[:port]" with nothing after it, as the build settings hold.
std::optional<WebOrigin> ParseWebOrigin(std::wstring_view origin);

// Whether the query holds the parameter name=value exactly (case-sensitive).
// A parameter's value ends at "&", and at "|", where the game address's
// title begins.
bool HasQueryParameter(std::wstring_view query, std::wstring_view name, std::wstring_view value);

}  // namespace client
