/*
 * Sorts the address a page wants to open into allow, cancel or hand over, by parsing it and
 * comparing its origin with a fixed set of publisher origins. Both decisions share the helpers
 * here but treat an unparsable address differently: the login rules allow it, while the game rules
 * never allow it in the main frame. Tests return at the first match, so their order is part of the
 * rules.
 */
#include "client/navigation_policy.h"

#include <optional>

#include "client/system_browser_address.h"
#include "orvel/client_settings.h"

namespace client {
namespace {

WebOrigin OriginOrNone(const wchar_t* text) {
  std::optional<WebOrigin> origin = ParseWebOrigin(text);
  return origin ? *origin : WebOrigin{};
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::wstring_view text, std::wstring_view part) {
  return text.find(part) != std::wstring_view::npos;
}

bool IsPublisherOrigin(const WebOrigin& origin, const PublisherOrigins& origins) {
  if (origin == origins.portal || origin == origins.payment || origin == origins.game) return true;
  for (const WebOrigin& partner : origins.partners) {
    if (origin == partner) return true;
  }
  return false;
}

// Plain HTTP to a host the publisher serves over TLS: a redirect or link
// that takes the page off TLS, whose answer anyone on the path can write.
bool IsDowngrade(const WebOrigin& origin, const PublisherOrigins& origins) {
  // Compares hosts only, so the port does not matter: with a portal of https on host h, http on h
  // counts as a downgrade at any port.
  if (origin.scheme != L"http") return false;
  auto tls_on_host = [&](const WebOrigin& o) {
    return o.scheme == L"https" && o.host == origin.host;
  };
  if (tls_on_host(origins.portal) || tls_on_host(origins.payment) || tls_on_host(origins.game)) {
    return true;
  }
  for (const WebOrigin& partner : origins.partners) {
    if (tls_on_host(partner)) return true;
  }
  return false;
}

// The game address's title begins at its first "|": a "|" in the path puts
// the whole query into the title.
bool OpensGame(const WebAddress& address) {
  if (Contains(address.path, L"|")) return false;
  return HasQueryParameter(address.query, L"m", L"game");
}

}  // namespace

const PublisherOrigins& BuildPublisherOrigins() {
  static const PublisherOrigins origins = [] {
    PublisherOrigins o{OriginOrNone(settings::kPortalOrigin),
                       OriginOrNone(settings::kPaymentOrigin),
                       OriginOrNone(settings::kGameOrigin),
                       {}};
    // The settings list ends with a null pointer; without it the loop would run past the array.
    for (const wchar_t* const* p = settings::kPartnerOrigins; *p; ++p) {
      o.partners.push_back(OriginOrNone(*p));
    }
    return o;
  }();
  return origins;
}

NavigationDecision DecideLoginNavigation(std::wstring_view address,
                                         const PublisherOrigins& origins) {
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (!parsed) return NavigationDecision::kAllow;
  const WebOrigin& origin = parsed->origin;
  // Must come before the game test, or a plain-HTTP address with "m=game" on a TLS host would be
  // handed to the game window.
  if (IsDowngrade(origin, origins)) return NavigationDecision::kCancel;
  // Precedes the game-site rule, so "m=game" on a page outside "/wd/" opens the game instead of
  // being cancelled.
  if (OpensGame(*parsed)) return NavigationDecision::kOpenGame;
  if (Contains(parsed->path, L"mg/s/new_server/")) return NavigationDecision::kCancel;
  if (origin == origins.portal && StartsWith(parsed->path, L"/kefu/")) {
    return NavigationDecision::kCancel;
  }
  if (origin == origins.payment) return NavigationDecision::kCancel;
  if (origin == origins.game) {
    return StartsWith(parsed->path, L"/wd/") ? NavigationDecision::kAllow
                                             : NavigationDecision::kCancel;
  }
  return NavigationDecision::kAllow;
}

GameNavigation DecideGameNavigation(std::wstring_view address, bool main_frame,
                                    const PublisherOrigins& origins) {
  if (!main_frame) return GameNavigation::kAllow;
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (parsed && IsPublisherOrigin(parsed->origin, origins)) return GameNavigation::kAllow;
  // Has to precede the system browser test, which accepts http and would send the downgraded
  // address out.
  if (parsed && IsDowngrade(parsed->origin, origins)) return GameNavigation::kCancel;
  return IsSystemBrowserAddress(address) ? GameNavigation::kSystemBrowser : GameNavigation::kCancel;
}

}  // namespace client
