// What the login and game windows let their pages navigate to.
#pragma once

#include <string_view>
#include <vector>

#include "client/web_address.h"

namespace client {

// The publisher's sites. An origin that does not parse matches nothing.
struct PublisherOrigins {
  WebOrigin portal;
  WebOrigin payment;
  WebOrigin game;
  std::vector<WebOrigin> partners;  // shown by the game window only
};

// The build's own origins (the settings), parsed once.
const PublisherOrigins& BuildPublisherOrigins();

enum class NavigationDecision {
  kAllow,
  kCancel,
  kOpenGame,  // cancel here and hand the address to the game window
};

// The login window's tests, the first that applies deciding: a plain-HTTP
// address on a host the publisher serves over TLS is cancelled; the query
// parameter "m=game" opens the game; a path holding "mg/s/new_server/", the
// portal's "/kefu/" pages and the payment site are cancelled; on the game
// site only "/wd/" pages are allowed; anything else is allowed. Origins are
// compared whole (scheme, host, port), paths and the parameter
// case-sensitively; nothing after the title's "|" counts.
NavigationDecision DecideLoginNavigation(std::wstring_view address,
                                         const PublisherOrigins& origins);

enum class GameNavigation {
  kAllow,
  kCancel,
  kSystemBrowser,  // cancel here and open it in the system's browser
};

// The game window keeps its top-level pages on the publisher's origins
// (partners included); other http(s) addresses go to the system browser by
// the popup rules, the rest (other schemes, downgrades to plain HTTP) are
// cancelled. Sub-frames load anything.
GameNavigation DecideGameNavigation(std::wstring_view address, bool main_frame,
                                    const PublisherOrigins& origins);

}  // namespace client
