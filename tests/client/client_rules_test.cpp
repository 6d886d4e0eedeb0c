// Table tests of the client's portable rules: access address, navigation
// policy, game title, popup hand-off, program folders and rate limits.
#include <iconv.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "client/access_address.h"
#include "client/game_title.h"
#include "client/navigation_policy.h"
#include "client/posted_strings.h"
#include "client/start_rules.h"
#include "client/rate_limit.h"
#include "client/system_browser_address.h"
#include "client/web_address.h"
#include "gtest/gtest.h"
#include "orvel/client_settings.h"

namespace client {
namespace {

// BuildAccessBase appends a fixed path and query to the origin as it stands, so the origin carries
// no trailing slash. The result already has its "?", which is why the values added later begin
// with "&".
TEST(AccessAddress, BaseComesFromThePortalSetting) {
  EXPECT_EQ(BuildAccessBase(settings::kPortalOrigin),
            std::wstring(settings::kPortalOrigin) + L"/game/s/wdAccess/?name=brsv2");
  EXPECT_EQ(std::wstring(settings::kPortalOrigin).rfind(L"https://", 0), 0u)
      << "test and demo builds load their pages over TLS";
  EXPECT_EQ(BuildAccessBase(L"https://portal.example"),
            L"https://portal.example/game/s/wdAccess/?name=brsv2");
  EXPECT_EQ(BuildAccessBase(L"http://portal.example:8080"),
            L"http://portal.example:8080/game/s/wdAccess/?name=brsv2");
}

// BuildAccessAddress appends both parameters even when their values are empty. A value is escaped
// byte by byte from its UTF-8 form: U+00E9 is the bytes C3 A9 and comes out as %C3%A9. A "%"
// already in the value is escaped too, so "%41?" becomes %2541%3F and decodes back to the same
// text.
TEST(AccessAddress, ValuesThatWouldChangeTheAddressAreEncoded) {
  struct Case {
    const wchar_t* uid;
    const wchar_t* suid;
    const wchar_t* expected_tail;
  };
  const Case cases[] = {
      {L"12345", L"", L"&uid=12345&suid="},
      {L"", L"", L"&uid=&suid="},
      {L"12345", L"ab_c", L"&uid=12345&suid=ab_c"},
      {L"A-z.0~9!*'()_$,;:@/", L"x", L"&uid=A-z.0~9!*'()_$,;:@/&suid=x"},
      // A value must not open the game, add parameters or end the query.
      {L"1&m=game", L"x#y", L"&uid=1%26m%3Dgame&suid=x%23y"},
      {L"a|b", L"|m=game", L"&uid=a%7Cb&suid=%7Cm%3Dgame"},  // "|" begins a game title
      {L"a b+c", L"%41?", L"&uid=a%20b%2Bc&suid=%2541%3F"},
      {L"t\tn\r\n\x7f", L"\x01", L"&uid=t%09n%0D%0A%7F&suid=%01"},
      {L"\u73a9\u5bb6", L"\u00e9", L"&uid=%E7%8E%A9%E5%AE%B6&suid=%C3%A9"},
      {L"\U0001F600", L"\xd800", L"&uid=%F0%9F%98%80&suid=%EF%BF%BD"},  // lone surrogate
  };
  const std::wstring base = L"http://p/game/s/wdAccess/?name=brsv2";
  for (const Case& c : cases) {
    // Comparing with base + tail also proves that the base passes through unescaped; its own "?"
    // and "=" must stay as they are.
    EXPECT_EQ(BuildAccessAddress(base, c.uid, c.suid), base + c.expected_tail) << c.uid;
  }
}

// The build's own hosts must let the login page load: hosts that make the
// policy cancel the access address are refused when the build is configured.
TEST(AccessAddress, TheBuildsOwnAccessAddressIsAllowed) {
  // Built from the same settings the policy reads, so the outcome depends on the configuration. A
  // portal sharing its origin with the payment site, for instance, would fail here, because
  // payment pages without "m=game" are cancelled.
  const std::wstring address =
      BuildAccessAddress(BuildAccessBase(settings::kPortalOrigin), L"12345", L"abc_7");
  EXPECT_EQ(DecideLoginNavigation(address, BuildPublisherOrigins()), NavigationDecision::kAllow)
      << address;
}

// Add keeps a copy and returns its address, which then travels as a plain integer. Take hands over
// ownership only when that integer and the receiver both match a record, and it removes the record
// as it does so.
TEST(PostedStrings, OnlyARecordedCopyForItsReceiverIsTakenOnce) {
  PostedStrings posts;
  // Only the addresses of these two variables matter: they serve as two distinct receiver keys,
  // and their values are not read.
  int start = 0, other = 0;
  const std::wstring* sent = posts.Add(&start, L"http://g/play/?m=game");
  // A live string that Add never saw. Reading it would work, so a refusal can only come from the
  // missing record.
  const std::wstring unrecorded = L"forged";
  // The last entry points one byte into the recorded copy: the match has to be exact, not merely
  // within the string's memory.
  const std::uintptr_t foreign[] = {0,
                                    0x10,
                                    0xdeadbeef,
                                    ~std::uintptr_t{0},
                                    reinterpret_cast<std::uintptr_t>(&unrecorded),
                                    reinterpret_cast<std::uintptr_t>(sent) + 1};
  for (std::uintptr_t payload : foreign) EXPECT_EQ(posts.Take(&start, payload), nullptr) << payload;
  const auto payload = reinterpret_cast<std::uintptr_t>(sent);
  // A Take for the wrong receiver must leave the record in place, or the rightful Take that
  // follows would get nothing.
  EXPECT_EQ(posts.Take(&other, payload), nullptr) << "another window's copy";
  std::unique_ptr<std::wstring> taken = posts.Take(&start, payload);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, L"http://g/play/?m=game");
  // The string is still owned by "taken", so its address cannot have been reused by now. Null here
  // means that the record itself is gone.
  EXPECT_EQ(posts.Take(&start, payload), nullptr) << "a replayed post";
}

// Drop is for a receiver that will never call Take. It releases the copies recorded under that
// key, and the other receiver's copy must still be there to take afterwards.
TEST(PostedStrings, DropFreesOnlyTheGoneReceiversCopies) {
  PostedStrings posts;
  int gone = 0, alive = 0;
  (void)posts.Add(&gone, L"a");
  (void)posts.Add(&gone, L"b");
  const std::wstring* kept = posts.Add(&alive, L"c");
  posts.Drop(&gone);
  EXPECT_EQ(posts.PendingFor(&gone), 0u);
  EXPECT_EQ(posts.PendingFor(&alive), 1u);
  EXPECT_NE(posts.Take(&alive, reinterpret_cast<std::uintptr_t>(kept)), nullptr);
}

// Builds the policy's input from literals. Each text must be a bare origin, without even a
// trailing slash, because the parse results are dereferenced unchecked. The order is portal,
// payment, game, in step with the fields of PublisherOrigins.
PublisherOrigins Origins(const wchar_t* portal, const wchar_t* payment, const wchar_t* game,
                         std::initializer_list<const wchar_t*> partners = {}) {
  PublisherOrigins o{*ParseWebOrigin(portal), *ParseWebOrigin(payment), *ParseWebOrigin(game), {}};
  for (const wchar_t* p : partners) o.partners.push_back(*ParseWebOrigin(p));
  return o;
}

TEST(WebAddress, OriginPathAndQueryAsTheEngineReadsThem) {
  struct Case {
    const wchar_t* address;
    // Rows with false here leave the later fields null or 0, so those may be compared only for
    // addresses that parse.
    bool ok;
    const wchar_t* scheme;
    const wchar_t* host;
    // A port left out, or left empty as in "a.example:/x", is reported as the scheme's default, 80
    // or 443. The highest valid port is 65535, so 65536 is refused rather than cut down.
    int port;
    const wchar_t* path;
    const wchar_t* query;
  };
  const Case cases[] = {
      {L"https://a.example/p/q?x=1#f", true, L"https", L"a.example", 443, L"/p/q", L"x=1"},
      {L"http://a.example", true, L"http", L"a.example", 80, L"", L""},
      {L"HTTPS://A.Example:8443?q", true, L"https", L"a.example", 8443, L"", L"q"},
      {L"http://a.example:/x", true, L"http", L"a.example", 80, L"/x", L""},
      {L"https://u:pw@a.example/", true, L"https", L"a.example", 443, L"/", L""},
      {L"https://b.example@a.example/", true, L"https", L"a.example", 443, L"/", L""},
      {L"https://a.example\\b.example/", true, L"https", L"a.example", 443, L"\\b.example/", L""},
      {L"http://[::1]:81/x", true, L"http", L"[::1]", 81, L"/x", L""},
      {L"https://a.example#x?y", true, L"https", L"a.example", 443, L"", L""},
      {L"https://a.example/p#f?m=game", true, L"https", L"a.example", 443, L"/p", L""},
      {L"https://a.example:65536/", false},
      {L"https://a.example:8o/", false},
      {L"https://a.example:-1/", false},
      {L"https:///x", false},
      {L"https://:443/", false},
      {L"https://u@/", false},
      {L"https:a.example/", false},
      {L"http:/a.example/", false},
      {L"ftp://a.example/", false},
      {L"file:///C:/x", false},
      {L"javascript:location='https://a.example/'", false},
      {L"about:blank", false},
      {L"a.example/x", false},
      {L"", false},
      {L"http://[::1/", false},
      {L"http://[::1]x/", false},
  };
  for (const Case& c : cases) {
    std::optional<WebAddress> a = ParseWebAddress(c.address);
    ASSERT_EQ(a.has_value(), c.ok) << c.address;
    // Needed for the refused rows: there is no address to look into, and their expected texts are
    // null pointers.
    if (!a) continue;
    EXPECT_EQ(a->origin.scheme, c.scheme) << c.address;
    EXPECT_EQ(a->origin.host, c.host) << c.address;
    EXPECT_EQ(a->origin.port, c.port) << c.address;
    EXPECT_EQ(a->path, c.path) << c.address;
    EXPECT_EQ(a->query, c.query) << c.address;
  }
  // Settings hold bare origins only.
  for (const wchar_t* origin :
       {L"https://a.example", L"http://a.example:8080", L"https://1.2.3.4"}) {
    EXPECT_TRUE(ParseWebOrigin(origin).has_value()) << origin;
  }
  // A single character after the host and port is enough for a refusal, even "/" or an empty
  // fragment. This is what lets code append a path to an origin setting directly.
  for (const wchar_t* origin :
       {L"https://a.example/", L"https://a.example?x", L"https://u@a.example", L"a.example",
        L"https://a.example#", L"https://a.example\\"}) {
    EXPECT_FALSE(ParseWebOrigin(origin).has_value()) << origin;
  }
  // Origins compare by scheme, host and port number after the default has been filled in, so a
  // written-out 443 makes no difference on https.
  EXPECT_EQ(*ParseWebOrigin(L"https://a.example:443"), *ParseWebOrigin(L"https://a.example"));
  EXPECT_NE(*ParseWebOrigin(L"http://a.example"), *ParseWebOrigin(L"https://a.example"));
  EXPECT_NE(*ParseWebOrigin(L"https://a.example:8443"), *ParseWebOrigin(L"https://a.example"));
}

// The query is split at "&" and each piece is compared whole, with case and escapes taken
// literally. The first "|" ends the search because the title starts there: in "a=1|&m=game" only
// "a=1" is looked at, while "m=game|S1|Bob" still matches.
TEST(WebAddress, QueryParametersMatchWholeAndEndAtTheTitle) {
  struct Case {
    const wchar_t* query;
    bool found;
  };
  const Case cases[] = {
      {L"m=game", true},     {L"a=1&m=game", true}, {L"m=game&a=1", true}, {L"m=game|S1|Bob", true},
      {L"a&m=game|x", true}, {L"m=gamer", false},   {L"xm=game", false},   {L"uid=m=game", false},
      {L"m=Game", false},    {L"M=GAME", false},    {L"m%3Dgame", false},  {L"a=1|&m=game", false},
      {L"x|m=game", false},  {L"", false},          {L"&&m=game&&", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasQueryParameter(c.query, L"m", L"game"), c.found) << c.query;
  }
}

// The first test that applies decides: "m=game" opens the game, then the new_server path, the
// portal's /kefu/, the payment origin, and the game origin outside /wd/ cancel. What is left is
// allowed, including text that is no web address, such as "about:blank".
TEST(NavigationPolicy, TestsApplyInOrderOnOriginsPathsAndParameters) {
  const PublisherOrigins origins =
      Origins(L"http://portal.example", L"http://pay.example", L"http://game.example");
  using D = NavigationDecision;
  struct Case {
    const wchar_t* address;
    D expected;
  };
  // The new_server test looks for its text anywhere in the path, on any host:
  // "/img/s/new_server/1" contains "mg/s/new_server/" and is cancelled. The /kefu/ and /wd/ tests
  // need the path to begin with theirs, so "/a/kefu/" is allowed.
  const Case cases[] = {
      {L"http://portal.example/game/s/wdAccess/?name=brsv2&uid=1&suid=", D::kAllow},
      {L"http://game.example/play?m=game|S%31|Bob", D::kOpenGame},
      {L"http://portal.example/x?a=1&m=game", D::kOpenGame},
      // "m=game" is a query parameter, not any text: in a path, a fragment
      // or inside a value it opens nothing.
      {L"http://elsewhere.example/m=gamer", D::kAllow},
      {L"http://elsewhere.example/?m=game", D::kOpenGame},
      {L"http://portal.example/#m=game", D::kAllow},
      {L"http://game.example/play?m=game", D::kOpenGame},     // before test 5
      {L"http://pay.example/order?m=game", D::kOpenGame},     // before test 4
      {L"http://portal.example/kefu/?m=game", D::kOpenGame},  // before test 3
      {L"http://portal.example/?M=GAME", D::kAllow},
      {L"http://portal.example/?m=Game", D::kAllow},
      {L"http://portal.example/mg/s/new_server/", D::kCancel},
      {L"http://elsewhere.example/img/s/new_server/1", D::kCancel},
      {L"http://portal.example/mg/s/New_server/", D::kAllow},
      {L"http://portal.example/?next=mg/s/new_server/", D::kAllow},  // a query value
      {L"http://portal.example/kefu/", D::kCancel},
      {L"http://portal.example/kefu/chat?id=1", D::kCancel},
      // Hosts are the address's own, not text in its query.
      {L"http://elsewhere.example/?r=portal.example/kefu/", D::kAllow},
      {L"http://portal.example/kefu", D::kAllow},
      {L"http://portal.example/a/kefu/", D::kAllow},
      {L"http://portal.example/KEFU/", D::kAllow},
      // The default port written out is the same origin.
      {L"http://portal.example:80/kefu/", D::kCancel},
      {L"http://portal.example:8080/kefu/", D::kAllow},
      {L"http://pay.example/", D::kCancel},
      {L"http://pay.example:80/x", D::kCancel},
      {L"https://portal.example/back?to=pay.example", D::kAllow},
      {L"http://portal.example/back?to=http://pay.example/", D::kAllow},
      {L"http://pay.example/game.example/wd/", D::kCancel},  // test 4 before 5
      // Host names are not case-sensitive; the engine lowers them anyway.
      {L"http://PAY.EXAMPLE/", D::kCancel},
      {L"http://game.example/wd/", D::kAllow},
      {L"http://game.example/wd/index.html?s=1", D::kAllow},
      {L"http://game.example/", D::kCancel},
      {L"http://game.example/play", D::kCancel},
      {L"http://game.example/WD/", D::kCancel},
      {L"http://game.example:80/wd/", D::kAllow},
      {L"http://game.example:81/", D::kAllow},  // another origin
      {L"http://game.example/x?next=game.example/wd/", D::kCancel},
      {L"http://u@game.example/", D::kCancel},
      {L"http://game.example@elsewhere.example/", D::kAllow},
      {L"http://elsewhere.example/", D::kAllow},
      {L"about:blank", D::kAllow},
      {L"", D::kAllow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideLoginNavigation(c.address, origins), c.expected) << c.address;
  }
}

TEST(NavigationPolicy, OriginsMatchWholeHostsSchemesAndPorts) {
  const PublisherOrigins origins =
      Origins(L"https://127.0.0.2", L"https://127.0.0.4", L"https://127.0.0.3:8443");
  using D = NavigationDecision;
  struct Case {
    const wchar_t* address;
    D expected;
  };
  const Case cases[] = {
      {L"https://127.0.0.45/", D::kAllow},
      {L"https://127.0.0.35/wd/", D::kAllow},
      {L"https://127.0.0.2/", D::kAllow},
      {L"https://127.0.0.4/", D::kCancel},
      {L"https://127.0.0.4:443/", D::kCancel},
      {L"https://127.0.0.4:8443/", D::kAllow},
      {L"https://127.0.0.3:8443/wd/", D::kAllow},
      {L"https://127.0.0.3:8443/play", D::kCancel},
      {L"https://127.0.0.3/play", D::kAllow},  // not the game origin
      {L"https://127.0.0.2/kefu/", D::kCancel},
      // Off TLS on a publisher host: anyone on the path writes the answer.
      {L"http://127.0.0.2/game/s/wdAccess/?name=brsv2", D::kCancel},
      {L"http://127.0.0.2:8080/", D::kCancel},
      {L"http://127.0.0.3:8443/wd/", D::kCancel},
      {L"http://127.0.0.3/play/?m=game|S1|Bob", D::kCancel},
      {L"http://127.0.0.9/?m=game", D::kOpenGame},
      {L"http://127.0.0.9/", D::kAllow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideLoginNavigation(c.address, origins), c.expected) << c.address;
  }
}

// Player identifiers reach addresses as query values and title parts: none
// of them may change what the policy decides for the address around them.
TEST(NavigationPolicy, IdentifiersInQueriesAndTitlesDecideNothing) {
  // Nine pages, twelve identifiers and two spellings give 216 addresses before the two exceptions
  // below. Each must get the decision its page gets with the harmless identifier "1".
  const PublisherOrigins origins =
      Origins(L"https://portal.example", L"https://pay.example", L"https://game.example");
  const wchar_t* identifiers[] = {
      L"m=game",
      L"x&m=game",
      L"pay.example",
      L"https://pay.example/",
      L"game.example",
      L"game.example/wd/",
      L"portal.example/kefu/",
      L"mg/s/new_server/",
      L"@pay.example",
      L"http://portal.example/",
      L"|m=game",
      L"%26m%3Dgame",
  };
  struct Page {
    const wchar_t* before;
    const wchar_t* after;
  };
  // Between them the pages cover the three decisions, so an identifier that wrongly opens, cancels
  // or allows something shows up on at least one of them.
  const Page pages[] = {
      {L"https://portal.example/game/s/wdAccess/?name=brsv2&uid=", L"&suid=1"},
      {L"https://portal.example/news/?suid=", L""},
      {L"https://game.example/wd/?uid=", L"#top"},
      {L"https://game.example/play/?m=game&uid=1|S1|", L""},
      {L"https://game.example/play/?m=game&uid=1|", L"|Bob"},
      {L"https://game.example/other/?uid=", L""},
      {L"https://game.example/play/?uid=", L"&m=game"},
      {L"https://pay.example/pay/?uid=", L""},
      {L"https://elsewhere.example/?ref=", L""},
  };
  for (const Page& page : pages) {
    const std::wstring plain = std::wstring(page.before) + L"1" + page.after;
    // The expectation comes from the policy itself, so this test proves only that identifiers
    // change nothing. Whether the decision for the page is the right one is settled by the tables
    // above.
    const NavigationDecision expected = DecideLoginNavigation(plain, origins);
    for (const wchar_t* id : identifiers) {
      // As written (a page that does not encode it) and percent-encoded.
      for (const std::wstring& value : {std::wstring(id), EncodeQueryValue(id)}) {
        // Only "x&m=game" as written gets here, since the encoded form has no "&". After "?suid="
        // it adds a real parameter to the page. Where the page already has a "|" before the value,
        // parameters have ended, so the case is still checked.
        if (value.find(L'&') != std::wstring::npos && value.find(L"m=game") != std::wstring::npos &&
            std::wstring(page.before).find(L'|') == std::wstring::npos) {
          continue;  // an unencoded "&m=game" is a parameter of the page's own
        }
        // Only "|m=game" as written, on the page that ends in "&m=game", is left out: in
        // "?uid=|m=game&m=game" the bar ends the parameters before the page's own one, so the game
        // no longer opens.
        if (value.find(L'|') != std::wstring::npos &&
            std::wstring(page.after).find(L"m=game") != std::wstring::npos) {
          continue;  // an unencoded "|" begins the page's own title, its "m=game" in it
        }
        const std::wstring address = std::wstring(page.before) + value + page.after;
        EXPECT_EQ(DecideLoginNavigation(address, origins), expected) << address;
      }
    }
  }
}

// For the main frame, the publisher's and partners' origins stay in the window. Plain http to one
// of their hosts is cancelled, other addresses go to the system browser if it may have them, and
// the rest are cancelled.
TEST(GameNavigation, TopLevelPagesStayOnThePublishersOrigins) {
  const PublisherOrigins origins =
      Origins(L"https://portal.example", L"https://pay.example", L"https://game.example",
              {L"https://partner.example", L"https://cashier.example:8443"});
  using G = GameNavigation;
  struct Case {
    const wchar_t* address;
    bool main_frame;
    G expected;
  };
  // 27 characters plus 2100 make 2127, more than the system browser is given, so the address is
  // cancelled. The longer one below, on the game's own origin, stays in the window, where that
  // limit does not apply. The table keeps pointers into both strings, so they must outlive it
  // unchanged.
  const std::wstring long_foreign = L"https://elsewhere.example/?" + std::wstring(2100, L'a');
  const std::wstring long_game = L"https://game.example/?" + std::wstring(5000, L'a');
  const Case cases[] = {
      {L"https://game.example/play/?m=game|S1|Bob", true, G::kAllow},
      {L"https://game.example:443/x", true, G::kAllow},
      {L"https://GAME.example/x", true, G::kAllow},
      {L"https://portal.example/game/s/wdAccess/?name=brsv2", true, G::kAllow},
      {L"https://pay.example/pay/", true, G::kAllow},
      {L"https://partner.example/checkout", true, G::kAllow},
      {L"https://cashier.example:8443/", true, G::kAllow},
      {long_game.c_str(), true, G::kAllow},
      {L"https://cashier.example/", true, G::kSystemBrowser},
      {L"https://game.example:8443/", true, G::kSystemBrowser},
      {L"https://elsewhere.example/", true, G::kSystemBrowser},
      {L"http://elsewhere.example/?to=https://game.example/", true, G::kSystemBrowser},
      {L"https://game.example.elsewhere.example/", true, G::kSystemBrowser},
      {L"https://game.example@elsewhere.example/", true, G::kSystemBrowser},
      {L"https://elsewhere.example/?uid=game.example", true, G::kSystemBrowser},
      // Downgrades and what the system browser never gets.
      {L"http://game.example/play/", true, G::kCancel},
      {L"http://partner.example/", true, G::kCancel},
      {long_foreign.c_str(), true, G::kCancel},
      {L"https://elsewhere.example/a b", true, G::kCancel},
      {L"file:///C:/windows/", true, G::kCancel},
      {L"ftp://elsewhere.example/", true, G::kCancel},
      {L"about:blank", true, G::kCancel},
      {L"data:text/html,<b>x</b>", true, G::kCancel},
      {L"", true, G::kCancel},
      // Sub-frames load what they load now.
      {L"https://ads.example/frame", false, G::kAllow},
      {L"http://game.example/frame", false, G::kAllow},
      {L"about:blank", false, G::kAllow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideGameNavigation(c.address, c.main_frame, origins), c.expected)
        << c.address << (c.main_frame ? "" : " (frame)");
  }
}

TEST(GameNavigation, TheBuildsOwnOriginsStayInTheWindow) {
  const PublisherOrigins& origins = BuildPublisherOrigins();
  for (const wchar_t* origin :
       {settings::kPortalOrigin, settings::kGameOrigin, settings::kPaymentOrigin}) {
    // The settings are bare origins, so the path can follow directly. The title is included
    // because the window's real game addresses may carry one after the "|".
    const std::wstring address = std::wstring(origin) + L"/play/?m=game|S1|Bob";
    EXPECT_EQ(DecideGameNavigation(address, true, origins), GameNavigation::kAllow) << address;
  }
  // The settings array has one element more than there are partners, so a build without partners
  // still has an array of size one and expects a count of 0.
  EXPECT_EQ(origins.partners.size(), std::size(settings::kPartnerOrigins) - 1);
}

// Maps each byte to the code point of the same number, which makes decoded bytes visible in the
// expected titles. The step through unsigned char matters where char is signed: byte 0xFF would
// otherwise turn into a huge or negative value instead of U+00FF.
std::wstring Latin1ToWide(std::string_view bytes) {
  std::wstring out;
  for (char b : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
  return out;
}

// Code page 936 through glibc's converter; invalid input yields U+FFFD, as the
// system conversion gives its replacement character.
std::wstring Cp936ToWide(std::string_view bytes) {
  // "WCHAR_T" is glibc's name for the native wchar_t encoding, so the output bytes can be read
  // directly as wide characters.
  iconv_t cd = iconv_open("WCHAR_T", "CP936");
  // Without the converter the title comparison fails with this text in its message, which tells a
  // missing code page from a wrong conversion.
  if (cd == reinterpret_cast<iconv_t>(-1)) return L"<no CP936>";
  std::wstring out;
  // iconv takes a pointer to non-const input and moves it along, hence a copy of the bytes.
  std::string in(bytes);
  char* src = in.data();
  size_t src_left = in.size();
  while (src_left > 0) {
    wchar_t buffer[64];
    char* dst = reinterpret_cast<char*>(buffer);
    size_t dst_left = sizeof buffer;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    // Appended before the result is looked at: iconv may have converted a good stretch before it
    // stopped, and that text must come ahead of any replacement character. dst moves in bytes, so
    // the distance is divided by the size of a wide character.
    out.append(buffer,
               static_cast<size_t>(dst - reinterpret_cast<char*>(buffer)) / sizeof(wchar_t));
    // E2BIG only means that the 64-character buffer is full, and the next pass goes on from there.
    // Any other error skips one byte, which keeps the loop moving. A lone B2 at the end is an
    // incomplete pair: it yields one U+FFFD and leaves no input.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back(L'\uFFFD');
      ++src;
      --src_left;
    }
  }
  iconv_close(cd);
  return out;
}

// The text after the first bar is split at the next one, then each part is decoded and the two are
// joined with "-". A single part is used twice, so "|Bob" gives "Bob-Bob"; further bars stay in
// the second part, so "a|b|c" gives "a-b|c".
TEST(GameTitle, PartsAfterTheBarsArePercentDecoded) {
  struct Case {
    const wchar_t* address;
    std::wstring expected;
    // The conversion is passed in, so the same decoding runs with plain bytes or with code page
    // 936. Escapes yield bytes, and two of them may form one character: %B2%E2 becomes U+6D4B.
    AnsiToWide to_wide;
  };
  // An escape takes the two characters after "%" and reads them as a hex number, stopping at the
  // first non-digit: "%4g" is 4, and "%-1" is -1, kept as byte FF. With no number the field is
  // kept whole, so "%%41" stays as it is. Units are cut to 8 bits: U+4E2D leaves 2D, a "-".
  const Case cases[] = {
      {L"http://g/p?m=game|S%31|Bob", L"S1-Bob", Latin1ToWide},
      {L"http://g/p?m=game|Bob", L"Bob-Bob", Latin1ToWide},
      {L"http://g/p?m=game|a|b|c", L"a-b|c", Latin1ToWide},
      {L"http://g/p?m=game|", L"-", Latin1ToWide},
      {L"http://g/p?m=game||", L"-", Latin1ToWide},
      {L"|x|", L"x-", Latin1ToWide},
      {L"u|a+b|c+", L"a+b-c+", Latin1ToWide},
      {L"u|%41|%61%62", L"A-ab", Latin1ToWide},
      {L"u|%4g|x%4gh", L"\x04-x\x04h", Latin1ToWide},  // "g" is swallowed
      {L"u|%4|x", L"\x04-x", Latin1ToWide},            // field cut by the bar
      {L"u|100%|%", L"100%-%", Latin1ToWide},          // lone "%" kept
      {L"u|%zz|%g1", L"%zz-%g1", Latin1ToWide},        // no hex digit: kept
      {L"u|% 4x|%+f", L"\x04x-\x0f", Latin1ToWide},    // blank and sign as "%x"
      {L"u|%-1|%0x", L"\xff-", Latin1ToWide},          // NUL dropped: it would cut the text
      {L"u|S%001|%00", L"S1-", Latin1ToWide},
      {L"u|a\u0100b|x", L"ab-x", Latin1ToWide},  // a unit whose low 8 bits are 0
      {L"u|%%41|x", L"%%41-x", Latin1ToWide},    // field "%4" starts with no digit
      {L"u|\u4e2d|x", L"--x", Latin1ToWide},     // low 8 bits of U+4E2D are "-"
      {L"u|%B2%E2%CA%D4|%CD%E6%BC%D2", L"\u6d4b\u8bd5-\u73a9\u5bb6", Cp936ToWide},
      {L"u|S%31|%B2", L"S1-\uFFFD", Cp936ToWide},
  };
  for (const Case& c : cases) {
    std::optional<std::wstring> title = GameTitleFromAddress(c.address, c.to_wide);
    // Stops before the dereference below. Each address in the table has a bar, so having no title
    // at all would be a failure.
    ASSERT_TRUE(title.has_value()) << c.address;
    EXPECT_EQ(*title, c.expected) << c.address;
  }
}

// No bar gives no value, which a caller can tell from empty parts: "m=game|" does have a title,
// "-".
TEST(GameTitle, NoBarMeansNoTitle) {
  EXPECT_FALSE(GameTitleFromAddress(L"http://g/p?m=game", Latin1ToWide).has_value());
  EXPECT_FALSE(GameTitleFromAddress(L"", Latin1ToWide).has_value());
  EXPECT_STREQ(kDefaultGameTitle, L"Brisvane");
}

// Stricter than ParseWebAddress: besides http or https, "//" and a host, the text may hold no
// quote, blank, control character or backslash anywhere. That is what allows it to be placed
// between quotes on a command line.
TEST(SystemBrowserAddress, OnlyAbsoluteWebAddressesLeaveTheWindow) {
  struct Case {
    const wchar_t* address;
    bool expected;
  };
  const Case cases[] = {
      {L"http://127.0.0.4/pay?order=1", true},
      {L"https://pay.example/", true},
      {L"HTTPS://pay.example/", true},
      {L"http://game.example/play?m=game|S%31|Bob", true},
      {L"http://user@host/", true},
      {L"file:///C:/Windows/System32/calc.exe", false},
      {L"C:\\Windows\\System32\\calc.exe", false},
      {L"\\\\server\\share\\setup.exe", false},
      {L"calc.exe", false},
      {L"javascript:alert(1)", false},
      {L"ftp://host/file", false},
      {L"mailto:a@b", false},
      {L"httpx://host/", false},
      {L"http:host/", false},
      {L"http://", false},
      {L"http:///path", false},
      {L"http://?q", false},
      {L"http:\\\\server\\share", false},
      {L"http://host\\..\\x", false},
      {L"http://host/\" --flag \"", false},
      {L"http://host/a b", false},
      {L"http://host/\ttab", false},
      {L"http://host/\r\nx", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSystemBrowserAddress(c.address), c.expected) << c.address;
  }
  // Up to Windows' URL limit; beyond it the address is dropped.
  const std::wstring base = L"http://127.0.0.4/pay/?q=";
  for (size_t length : {size_t{1000}, size_t{2048}, size_t{2049}, size_t{100000}}) {
    // The base has 24 characters, so the padding brings the address to exactly the wanted length.
    // Lengths in the list must not be below 24, or the unsigned subtraction would wrap around.
    const std::wstring address = base + std::wstring(length - base.size(), L'a');
    EXPECT_EQ(IsSystemBrowserAddress(address), length <= kMaxSystemBrowserAddress) << length;
  }
}

// The address crosses to a helper process as its command line. HandOffArguments writes the switch
// and the quoted address; HandOffAddress reads the split arguments and applies the address rules
// again instead of relying on the sender.
TEST(SystemBrowserHandOff, HelperArgumentsCarryOnlyAnAcceptedAddressBack) {
  const std::wstring address = L"http://127.0.0.4/pay/?a=1&b=%22x%22#top";
  EXPECT_EQ(HandOffArguments(address), std::wstring(kHandOffSwitch) + L" \"" + address + L"\"");
  EXPECT_EQ(HandOffAddress({kHandOffSwitch, address}), address);
  const std::wstring too_long = L"http://a/" + std::wstring(kMaxSystemBrowserAddress, L'a');
  // Exactly two arguments are accepted, the switch first and the address second. A missing, extra
  // or reordered argument is refused even when the address itself is good.
  const std::vector<std::wstring> refused[] = {
      {},
      {kHandOffSwitch},
      {address},
      {kHandOffSwitch, L"file:///C:/windows/system32/calc.exe"},
      {kHandOffSwitch, L"http://a/\" x"},
      {kHandOffSwitch, too_long},
      {kHandOffSwitch, address, L"--type=renderer"},
      {L"--orvel-system-browser=", address},
      {L"--type=renderer", kHandOffSwitch, address},
  };
  for (const auto& args : refused) {
    EXPECT_FALSE(HandOffAddress(args)) << args.size();
  }
}

// ProgramFolder cuts after the last separator, whether "\" or "/", and keeps it, so a file name
// can be appended directly. A path with no separator gives an empty folder.
TEST(ProgramPaths, FolderEndsWithItsSeparator) {
  struct Case {
    const wchar_t* module_path;
    const wchar_t* folder;
  };
  const Case cases[] = {
      {L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\orvelbrsvgw.exe",
       L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\"},
      {L"C:/x/y/orvelbrsvgw.exe", L"C:/x/y/"},
      {L"C:\\a/b\\c.exe", L"C:\\a/b\\"},
      {L"C:\\c.exe", L"C:\\"},
      {L"orvelbrsvgw.exe", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramFolder(c.module_path), c.folder) << c.module_path;
  }
  // The cache folder also ends with its separator, so it follows the same rule as the folder it is
  // built from.
  EXPECT_EQ(CacheFolder(L"C:\\g\\"), L"C:\\g\\cef_temp\\");
}

// The switch may begin with "--", "-" or "/", but needs the exact name and a "=": "--type" alone
// does not count. A bare "--" ends the switches, so a "--type=renderer" after it is an ordinary
// argument. No arguments at all means the main process.
TEST(ProcessRole, OnlyATypeSwitchMakesASubprocess) {
  struct Case {
    std::vector<std::wstring> args;
    bool subprocess;
  };
  const Case cases[] = {
      {{}, false},
      {{L"--type=renderer", L"--lang=zh-CN"}, true},
      {{L"--no-sandbox", L"--type=gpu-process"}, true},
      {{L"-type=utility"}, true},
      {{L"/type=renderer"}, true},
      {{L"--type"}, false},
      {{L"--typed=x"}, false},
      {{L"http://x/?--type=renderer"}, false},
      {{L"--", L"--type=renderer"}, false},
  };
  for (const Case& c : cases) {
    // The empty list is a case of its own, so the first argument may be shown only after checking
    // that there is one.
    EXPECT_EQ(IsEngineSubprocess(c.args), c.subprocess) << (c.args.empty() ? L"" : c.args[0]);
  }
}

// The limit remembers the time of the last allowed call. After 5 the next is due at 5 + 60000 =
// 60005, so 60004 is refused. Had the refusal at 59999 counted, 60005 would be refused too.
TEST(RateLimit, OncePerIntervalFromTheLastAllowed) {
  RateLimit limit(60000);
  struct Step {
    uint64_t now;
    bool allowed;
  } steps[] = {
      {5, true},  // the first time, whatever the clock says
      {5, false},     {59999, false},
      {60004, false}, {60005, true},  // a full interval after the last allowed one
      {60006, false}, {120004, false},
      {200000, true},  // denied attempts do not push the next one back
  };
  // The steps share one limit and run in order, so each result depends on the rows before it.
  for (const Step& s : steps) EXPECT_EQ(limit.Allow(s.now), s.allowed) << s.now;
}

}  // namespace
}  // namespace client
