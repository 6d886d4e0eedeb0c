/*
 * Sorts a login-page address by running substring tests from top to bottom and returning at the
 * first hit. The address is not parsed, so a match in the query counts as much as one in the host.
 */
#include "client/navigation_policy.h"

#include <string>

namespace client {
namespace {

bool Contains(std::wstring_view text, std::wstring_view part) {
  return text.find(part) != std::wstring_view::npos;
}

// A host immediately followed by a path.
bool ContainsHostPath(std::wstring_view text, std::wstring_view host, std::wstring_view path) {
  std::wstring needle(host);
  needle += path;
  return Contains(text, needle);
}

}  // namespace

NavigationDecision DecideLoginNavigation(std::wstring_view address, const PolicyHosts& hosts) {
  // Stands first, so an address holding m=game opens the game even when it also names the payment
  // host.
  if (Contains(address, L"m=game")) return NavigationDecision::kOpenGame;
  if (Contains(address, L"mg/s/new_server/")) return NavigationDecision::kCancel;
  if (ContainsHostPath(address, hosts.portal, L"/kefu/")) return NavigationDecision::kCancel;
  // An empty host is found in any text, so an empty payment host would cancel whatever gets this
  // far.
  if (Contains(address, hosts.payment)) return NavigationDecision::kCancel;
  // The path must follow the host directly: game host + "/wd/a" is allowed, game host + "/x/wd/"
  // is cancelled.
  if (Contains(address, hosts.game)) {
    return ContainsHostPath(address, hosts.game, L"/wd/") ? NavigationDecision::kAllow
                                                          : NavigationDecision::kCancel;
  }
  return NavigationDecision::kAllow;
}

}  // namespace client
