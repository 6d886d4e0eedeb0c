// Table tests of the client's portable rules: access address, navigation
// policy, game title, popup hand-off, program folders and rate limits.
#include <iconv.h>

#include <cstring>
#include <string>

#include "client/access_address.h"
#include "client/game_title.h"
#include "client/navigation_policy.h"
#include "client/posted_strings.h"
#include "client/start_rules.h"
#include "client/rate_limit.h"
#include "client/system_browser_address.h"
#include "gtest/gtest.h"
#include "orvel/client_settings.h"

namespace client {
namespace {

TEST(AccessAddress, BaseComesFromThePortalSetting) {
  EXPECT_EQ(BuildAccessBase(settings::kPortalHost),
            std::wstring(L"http://") + settings::kPortalHost + L"/game/s/wdAccess/?name=brsv2");
  EXPECT_EQ(BuildAccessBase(L"portal.example"),
            L"http://portal.example/game/s/wdAccess/?name=brsv2");
}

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
      {L"a b+c", L"%41?", L"&uid=a%20b%2Bc&suid=%2541%3F"},
      {L"t\tn\r\n\x7f", L"\x01", L"&uid=t%09n%0D%0A%7F&suid=%01"},
      {L"\u73a9\u5bb6", L"\u00e9", L"&uid=%E7%8E%A9%E5%AE%B6&suid=%C3%A9"},
      {L"\U0001F600", L"\xd800", L"&uid=%F0%9F%98%80&suid=%EF%BF%BD"},  // lone surrogate
  };
  const std::wstring base = L"http://p/game/s/wdAccess/?name=brsv2";
  for (const Case& c : cases) {
    EXPECT_EQ(BuildAccessAddress(base, c.uid, c.suid), base + c.expected_tail) << c.uid;
  }
}

// The build's own hosts must let the login page load: hosts that make the
// policy cancel the access address are refused when the build is configured.
TEST(AccessAddress, TheBuildsOwnAccessAddressIsAllowed) {
  const PolicyHosts hosts{settings::kPortalHost, settings::kPaymentHost, settings::kGameHost};
  const std::wstring address =
      BuildAccessAddress(BuildAccessBase(settings::kPortalHost), L"12345", L"abc_7");
  EXPECT_EQ(DecideLoginNavigation(address, hosts), NavigationDecision::kAllow) << address;
}

TEST(PostedStrings, OnlyARecordedCopyForItsReceiverIsTakenOnce) {
  PostedStrings posts;
  int start = 0, other = 0;
  const std::wstring* sent = posts.Add(&start, L"http://g/play/?m=game");
  const std::wstring unrecorded = L"forged";
  const std::uintptr_t foreign[] = {0,
                                    0x10,
                                    0xdeadbeef,
                                    ~std::uintptr_t{0},
                                    reinterpret_cast<std::uintptr_t>(&unrecorded),
                                    reinterpret_cast<std::uintptr_t>(sent) + 1};
  for (std::uintptr_t payload : foreign) EXPECT_EQ(posts.Take(&start, payload), nullptr) << payload;
  const auto payload = reinterpret_cast<std::uintptr_t>(sent);
  EXPECT_EQ(posts.Take(&other, payload), nullptr) << "another window's copy";
  std::unique_ptr<std::wstring> taken = posts.Take(&start, payload);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, L"http://g/play/?m=game");
  EXPECT_EQ(posts.Take(&start, payload), nullptr) << "a replayed post";
}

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

TEST(NavigationPolicy, TestsApplyInOrderAsCaseSensitiveSubstrings) {
  const PolicyHosts hosts{L"portal.example", L"pay.example", L"game.example"};
  using D = NavigationDecision;
  struct Case {
    const wchar_t* address;
    D expected;
  };
  const Case cases[] = {
      {L"http://portal.example/game/s/wdAccess/?name=brsv2&uid=1&suid=", D::kAllow},
      {L"http://game.example/play?m=game|S%31|Bob", D::kOpenGame},
      {L"http://portal.example/x?a=1&m=game", D::kOpenGame},
      {L"http://elsewhere.example/m=gamer", D::kOpenGame},
      {L"http://game.example/play?m=game", D::kOpenGame},     // before test 5
      {L"http://pay.example/order?m=game", D::kOpenGame},     // before test 4
      {L"http://portal.example/kefu/?m=game", D::kOpenGame},  // before test 3
      {L"http://portal.example/?M=GAME", D::kAllow},
      {L"http://portal.example/?m=Game", D::kAllow},
      {L"http://portal.example/mg/s/new_server/", D::kCancel},
      {L"http://elsewhere.example/img/s/new_server/1", D::kCancel},
      {L"http://portal.example/mg/s/New_server/", D::kAllow},
      {L"http://portal.example/kefu/", D::kCancel},
      {L"http://portal.example/kefu/chat?id=1", D::kCancel},
      {L"http://elsewhere.example/?r=portal.example/kefu/", D::kCancel},
      {L"http://portal.example/kefu", D::kAllow},
      {L"http://portal.example/a/kefu/", D::kAllow},
      {L"http://portal.example/KEFU/", D::kAllow},
      {L"http://portal.example:80/kefu/", D::kAllow},
      {L"http://pay.example/", D::kCancel},
      {L"https://portal.example/back?to=pay.example", D::kCancel},
      {L"http://pay.example/game.example/wd/", D::kCancel},  // test 4 before 5
      {L"http://PAY.EXAMPLE/", D::kAllow},
      {L"http://game.example/wd/", D::kAllow},
      {L"http://game.example/wd/index.html?s=1", D::kAllow},
      {L"http://game.example/", D::kCancel},
      {L"http://game.example/play", D::kCancel},
      {L"http://game.example/WD/", D::kCancel},
      {L"http://game.example:80/wd/", D::kCancel},
      {L"http://game.example/x?next=game.example/wd/", D::kAllow},
      {L"http://elsewhere.example/", D::kAllow},
      {L"about:blank", D::kAllow},
      {L"", D::kAllow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideLoginNavigation(c.address, hosts), c.expected) << c.address;
  }
}

TEST(NavigationPolicy, SubstringHostsMatchInsideLongerHosts) {
  // Plain substring search: a host that contains a setting is treated as it.
  const PolicyHosts hosts{L"127.0.0.2", L"127.0.0.4", L"127.0.0.3"};
  EXPECT_EQ(DecideLoginNavigation(L"http://127.0.0.45/", hosts), NavigationDecision::kCancel);
  EXPECT_EQ(DecideLoginNavigation(L"http://127.0.0.35/wd/", hosts), NavigationDecision::kCancel);
  EXPECT_EQ(DecideLoginNavigation(L"http://127.0.0.2/", hosts), NavigationDecision::kAllow);
}

std::wstring Latin1ToWide(std::string_view bytes) {
  std::wstring out;
  for (char b : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
  return out;
}

// Code page 936 through glibc's converter; invalid input yields U+FFFD, as the
// system conversion gives its replacement character.
std::wstring Cp936ToWide(std::string_view bytes) {
  iconv_t cd = iconv_open("WCHAR_T", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return L"<no CP936>";
  std::wstring out;
  std::string in(bytes);
  char* src = in.data();
  size_t src_left = in.size();
  while (src_left > 0) {
    wchar_t buffer[64];
    char* dst = reinterpret_cast<char*>(buffer);
    size_t dst_left = sizeof buffer;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer,
               static_cast<size_t>(dst - reinterpret_cast<char*>(buffer)) / sizeof(wchar_t));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back(L'\uFFFD');
      ++src;
      --src_left;
    }
  }
  iconv_close(cd);
  return out;
}

TEST(GameTitle, PartsAfterTheBarsArePercentDecoded) {
  struct Case {
    const wchar_t* address;
    std::wstring expected;
    AnsiToWide to_wide;
  };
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
    ASSERT_TRUE(title.has_value()) << c.address;
    EXPECT_EQ(*title, c.expected) << c.address;
  }
}

TEST(GameTitle, NoBarMeansNoTitle) {
  EXPECT_FALSE(GameTitleFromAddress(L"http://g/p?m=game", Latin1ToWide).has_value());
  EXPECT_FALSE(GameTitleFromAddress(L"", Latin1ToWide).has_value());
  EXPECT_STREQ(kDefaultGameTitle, L"Brisvane");
}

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
    const std::wstring address = base + std::wstring(length - base.size(), L'a');
    EXPECT_EQ(IsSystemBrowserAddress(address), length <= kMaxSystemBrowserAddress) << length;
  }
}

TEST(SystemBrowserHandOff, HelperArgumentsCarryOnlyAnAcceptedAddressBack) {
  const std::wstring address = L"http://127.0.0.4/pay/?a=1&b=%22x%22#top";
  EXPECT_EQ(HandOffArguments(address), std::wstring(kHandOffSwitch) + L" \"" + address + L"\"");
  EXPECT_EQ(HandOffAddress({kHandOffSwitch, address}), address);
  const std::wstring too_long = L"http://a/" + std::wstring(kMaxSystemBrowserAddress, L'a');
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
  EXPECT_EQ(CacheFolder(L"C:\\g\\"), L"C:\\g\\cef_temp\\");
}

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
    EXPECT_EQ(IsEngineSubprocess(c.args), c.subprocess) << (c.args.empty() ? L"" : c.args[0]);
  }
}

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
  for (const Step& s : steps) EXPECT_EQ(limit.Allow(s.now), s.allowed) << s.now;
}

}  // namespace
}  // namespace client
