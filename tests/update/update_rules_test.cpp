#include "client/update/update_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace update {
namespace {

const std::string kHash(64, 'a');

std::string ManifestText(const std::string& version, const std::string& installer,
                         const std::string& size, const std::string& sha256 = kHash) {
  return "{\"version\":\"" + version + "\",\"installer\":\"" + installer + "\",\"size\":" + size +
         ",\"sha256\":\"" + sha256 + "\"}";
}

TEST(UpdateVersion, ParsesOnlyFourNumbers) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"1.1.5.2", true},   {"0.0.0.0", true},       {"65535.65535.65535.65535", true},
      {"1.1.5", false},    {"1.1.5.2.1", false},    {"1.1.5.65536", false},
      {"1.1.5.", false},   {".1.1.5", false},       {"1..1.5", false},
      {"1.1.5.2 ", false}, {"+1.1.5.2", false},     {"1.1.5.-2", false},
      {"", false},         {"000001.1.1.1", false}, {"a.b.c.d", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseVersion(c.text).has_value(), c.valid) << c.text;
  }
  EXPECT_EQ(VersionText(*ParseVersion("01.1.5.2")), "1.1.5.2");
}

TEST(UpdateVersion, OrdersPartByPartNotAsText) {
  struct Case {
    const char* newer;
    const char* older;
  } cases[] = {{"1.1.5.2", "1.1.5.1"},
               {"1.1.5.10", "1.1.5.9"},
               {"2.0.0.0", "1.65535.65535.65535"},
               {"1.1.6.0", "1.1.5.99"}};
  for (const Case& c : cases) {
    EXPECT_LT(*ParseVersion(c.older), *ParseVersion(c.newer)) << c.newer;
  }
}

TEST(UpdateAddress, AcceptsPlainHttpAddressesOnly) {
  struct Case {
    const char* text;
    bool valid;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"http://127.0.0.2/client/brsvgw2/update.json", true, "http", "127.0.0.2", 80,
       "/client/brsvgw2/update.json"},
      {"HTTPS://Portal.Example.com", true, "https", "portal.example.com", 443, "/"},
      {"http://h:8080?x=1", true, "http", "h", 8080, "/?x=1"},
      {"ftp://h/x", false, "", "", 0, ""},
      {"http://user@h/x", false, "", "", 0, ""},
      {"http://h:0/x", false, "", "", 0, ""},
      {"http://h:65536/x", false, "", "", 0, ""},
      {"http://h:/x", false, "", "", 0, ""},
      {"http:///x", false, "", "", 0, ""},
      {"http://h/x#frag", false, "", "", 0, ""},
      {"http://h/a b", false, "", "", 0, ""},
      {"http://h\\@evil/x", false, "", "", 0, ""},
      {"http://h/x\\y", false, "", "", 0, ""},
      {"//h/x", false, "", "", 0, ""},
      {"h/x", false, "", "", 0, ""},
  };
  for (const Case& c : cases) {
    std::optional<Address> a = ParseAddress(c.text);
    ASSERT_EQ(a.has_value(), c.valid) << c.text;
    if (!a) continue;
    EXPECT_EQ(a->origin.scheme, c.scheme);
    EXPECT_EQ(a->origin.host, c.host);
    EXPECT_EQ(a->origin.port, c.port);
    EXPECT_EQ(a->path, c.path);
  }
  EXPECT_FALSE(ParseAddress("http://h/" + std::string(3000, 'a')));
  EXPECT_FALSE(ParseAddress(std::string("http://h/\0x", 11)));
}

TEST(UpdateAddress, RedirectsResolveAgainstTheAnsweringOrigin) {
  Address from = *ParseAddress("http://127.0.0.2/client/update.json");
  std::optional<Address> same = ResolveRedirect(from, "/elsewhere/setup.exe");
  ASSERT_TRUE(same);
  EXPECT_EQ(same->origin, from.origin);
  EXPECT_EQ(same->path, "/elsewhere/setup.exe");
  std::optional<Address> other = ResolveRedirect(from, "http://127.0.0.9:81/x");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->origin.host, "127.0.0.9");
  EXPECT_EQ(other->origin.port, 81);
  // A scheme-relative location names another host; relative paths are
  // refused rather than guessed.
  EXPECT_FALSE(ResolveRedirect(from, "//evil/x"));
  EXPECT_FALSE(ResolveRedirect(from, "setup.exe"));
  EXPECT_FALSE(ResolveRedirect(from, ""));
  EXPECT_FALSE(ResolveRedirect(from, "/a\\b"));
}

TEST(UpdateAddress, PublisherOriginsCompareSchemeHostAndPort) {
  std::vector<Origin> publisher = {ParseAddress("http://127.0.0.2/")->origin};
  EXPECT_TRUE(IsPublisherOrigin(ParseAddress("http://127.0.0.2:80/a")->origin, publisher));
  EXPECT_FALSE(IsPublisherOrigin(ParseAddress("https://127.0.0.2/a")->origin, publisher));
  EXPECT_FALSE(IsPublisherOrigin(ParseAddress("http://127.0.0.2:81/a")->origin, publisher));
  EXPECT_FALSE(IsPublisherOrigin(ParseAddress("http://127.0.0.20/a")->origin, publisher));
  EXPECT_FALSE(IsPublisherOrigin(ParseAddress("http://127.0.0.2.evil/a")->origin, publisher));
}

TEST(UpdateManifest, ParsesTheFourFields) {
  Manifest m;
  std::string hash = "00ff" + std::string(60, '1');
  ASSERT_EQ(
      ParseManifest(ManifestText("1.1.5.2", "http://127.0.0.2/u/setup.exe", "31000000", hash), &m),
      ManifestError::kNone);
  EXPECT_EQ(VersionText(m.version), "1.1.5.2");
  EXPECT_EQ(m.installer.origin.host, "127.0.0.2");
  EXPECT_EQ(m.installer.path, "/u/setup.exe");
  EXPECT_EQ(m.size, 31000000u);
  EXPECT_EQ(m.sha256[0], 0x00);
  EXPECT_EQ(m.sha256[1], 0xff);
  EXPECT_EQ(HexOf(m.sha256.data(), m.sha256.size()), hash);
  // Fields the publisher adds later are ignored.
  EXPECT_EQ(
      ParseManifest("{\"notes\":\"x\"," + ManifestText("1.1.5.2", "http://h/s", "1").substr(1), &m),
      ManifestError::kNone);
}

TEST(UpdateManifest, RefusesWhatIsNotExactlyAManifest) {
  const std::string good = ManifestText("1.1.5.2", "http://h/s.exe", "10");
  struct Case {
    std::string text;
    ManifestError error;
  } cases[] = {
      {"", ManifestError::kMalformed},
      {"[]", ManifestError::kMalformed},
      {good.substr(0, good.size() - 1), ManifestError::kMalformed},
      {good + "x", ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "\"10\""), ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "-10"), ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "10.5"), ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "0"), ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "99999999999999999999999"),
       ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "536870913"), ManifestError::kTooLarge},
      {ManifestText("1.1.5.2", "http://h/s.exe", "10", std::string(63, 'a')),
       ManifestError::kMalformed},
      {ManifestText("1.1.5.2", "http://h/s.exe", "10", std::string(63, 'a') + "g"),
       ManifestError::kMalformed},
      {ManifestText("1.1.5", "http://h/s.exe", "10"), ManifestError::kBadVersion},
      {ManifestText("1.1.5.2", "file:///c:/s.exe", "10"), ManifestError::kBadAddress},
      {ManifestText("1.1.5.2", "s.exe", "10"), ManifestError::kBadAddress},
      // A duplicate would mean what the last one says to one reader and the
      // first to another.
      {"{\"version\":\"9.0.0.0\"," + good.substr(1), ManifestError::kMalformed},
      {good + std::string(kMaxManifestBytes, ' '), ManifestError::kTooLarge},
  };
  for (const Case& c : cases) {
    Manifest m;
    EXPECT_EQ(ParseManifest(c.text, &m), c.error) << c.text.substr(0, 200);
  }
}

TEST(UpdateManifest, CheckTakesOnlyNewerVersionsOnPublisherHosts) {
  std::vector<Origin> publisher = {ParseAddress("http://127.0.0.2/")->origin};
  Version running = *ParseVersion("1.1.5.1");
  struct Case {
    const char* version;
    const char* installer;
    ManifestError error;
  } cases[] = {
      {"1.1.5.2", "http://127.0.0.2/s.exe", ManifestError::kNone},
      {"1.1.5.1", "http://127.0.0.2/s.exe", ManifestError::kNotNewer},
      {"1.1.4.9", "http://127.0.0.2/s.exe", ManifestError::kNotNewer},
      {"1.1.5.2", "http://127.0.0.9/s.exe", ManifestError::kForeignHost},
      {"1.1.5.2", "https://127.0.0.2/s.exe", ManifestError::kForeignHost},
  };
  for (const Case& c : cases) {
    Manifest m;
    ASSERT_EQ(ParseManifest(ManifestText(c.version, c.installer, "10"), &m), ManifestError::kNone);
    EXPECT_EQ(CheckManifest(m, running, publisher), c.error) << c.version << " " << c.installer;
  }
}

TEST(UpdateInstallerName, KeepsTheIdentifiersTheInstallerReadsBack) {
  struct Case {
    const wchar_t* uid;
    const wchar_t* suid;
    const wchar_t* name;  // nullptr: refused
  } cases[] = {
      {L"zc10001", L"brsv2", L"zc10001_brsv2.exe"},
      {L"zc10001", L"", L"zc10001_.exe"},
      {L"zc10001", L"a_b.c", L"zc10001_a_b.c.exe"},
      {L"用户", L"服", L"用户_服.exe"},
      {L"", L"brsv2", nullptr},
      {L"zc_1", L"brsv2", nullptr},
      {L"zc1", L"br sv2", nullptr},
      {L"zc1", L"..\\..\\evil", nullptr},
      {L"zc1", L"a/b", nullptr},
      {L"zc1:", L"a", nullptr},
      {L"zc1", L"a\tb", nullptr},
      {L"zc1", L"a?b", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::wstring> name = InstallerFileName(c.uid, c.suid);
    ASSERT_EQ(name.has_value(), c.name != nullptr) << c.suid;
    if (name) {
      EXPECT_EQ(*name, c.name);
    }
  }
  EXPECT_FALSE(InstallerFileName(std::wstring(150, L'u'), std::wstring(60, L's')));
}

TEST(UpdateSchedule, FailuresRetrySoonerDoublingUpToThePeriod) {
  const uint64_t minute = 60 * 1000, hour = 60 * minute;
  struct Case {
    bool failed;
    uint64_t previous_retry, next;
  } cases[] = {
      {false, 0, 4 * hour},           {false, 40 * minute, 4 * hour},
      {true, 0, 10 * minute},         {true, 10 * minute, 20 * minute},
      {true, 160 * minute, 4 * hour}, {true, 4 * hour, 4 * hour},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextCheckDelayMs(c.failed, c.previous_retry), c.next)
        << c.failed << " " << c.previous_retry;
  }
}

TEST(UpdateBounds, DeadlineGrowsWithTheSize) {
  EXPECT_EQ(DownloadDeadlineMs(0), 30000u);
  EXPECT_GT(DownloadDeadlineMs(32 << 20), DownloadDeadlineMs(1 << 20));
  EXPECT_LT(DownloadDeadlineMs(32 << 20), 10u * 60 * 1000);
}

}  // namespace
}  // namespace update
