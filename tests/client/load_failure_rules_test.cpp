// Table tests of what a failed load means, the client's page for it, the
// retry intervals and the watch over a window's main-frame loads.
#include "client/load_failure_rules.h"

#include <set>
#include <string>

#include "gtest/gtest.h"

namespace client {
namespace {

using K = LoadFailureKind;

TEST(LoadFailureKinds, NetworkErrors) {
  struct Case {
    int code;
    std::optional<K> kind;
  };
  const Case cases[] = {
      // No failure: none, stopped or replaced, refused by the client itself,
      // handed to another program.
      {0, std::nullopt},
      {-3, std::nullopt},
      {-20, std::nullopt},
      {-301, std::nullopt},
      {-302, std::nullopt},
      {-102, K::kRefused},
      {-104, K::kUnreachable},
      {-106, K::kUnreachable},
      {-109, K::kUnreachable},
      {-105, K::kNameNotFound},
      {-137, K::kNameNotFound},
      {-7, K::kTimedOut},
      {-118, K::kTimedOut},
      {-324, K::kNoAnswer},
      {-100, K::kNoAnswer},
      {-101, K::kReset},
      {-103, K::kReset},
      {-130, K::kProxy},
      {-111, K::kProxy},
      {-336, K::kProxy},
      // Every certificate error, the refused insecure answer and a pin.
      {-200, K::kCertificate},  // COMMON_NAME_INVALID
      {-201, K::kCertificate},  // DATE_INVALID
      {-202, K::kCertificate},  // AUTHORITY_INVALID
      {-207, K::kCertificate},  // INVALID
      {-213, K::kCertificate},
      {-299, K::kCertificate},
      {-501, K::kCertificate},  // INSECURE_RESPONSE
      {-150, K::kCertificate},
      {-320, K::kServerError},
      {-6, K::kNotFound},
      // Anything else is still a failure.
      {-2, K::kOther},
      {-107, K::kOther},
      {-199, K::kOther},
      {-300, K::kOther},
      {-999, K::kOther},
      {1, K::kOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfNetError(c.code), c.kind) << c.code;
  }
}

TEST(LoadFailureKinds, HttpStatuses) {
  struct Case {
    int status;
    std::optional<K> kind;
  };
  const Case cases[] = {
      {0, std::nullopt},      {200, std::nullopt},    {204, std::nullopt},
      {301, std::nullopt},    {403, std::nullopt},    {499, std::nullopt},
      {600, std::nullopt},    {404, K::kNotFound},    {500, K::kServerError},
      {502, K::kServerError}, {503, K::kServerError}, {599, K::kServerError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfHttpStatus(c.status), c.kind) << c.status;
  }
}

TEST(LoadFailurePage, EveryKindHasItsOwnReason) {
  const K kinds[] = {K::kRefused,     K::kUnreachable, K::kNameNotFound, K::kTimedOut,
                     K::kNoAnswer,    K::kReset,       K::kProxy,        K::kCertificate,
                     K::kServerError, K::kNotFound,    K::kOther};
  std::set<std::string_view> reasons;
  for (K kind : kinds) {
    const std::string_view reason = FailureReason(kind);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(reasons.insert(reason).second) << reason;
    const std::string page = FailurePage({kind, -1});
    EXPECT_NE(page.find(reason), std::string::npos) << reason;
  }
  EXPECT_NE(FailureReason(K::kCertificate).find("证书"), std::string_view::npos);
}

TEST(LoadFailurePage, ShowsTheCodeAndRetriesOnlyThroughTheClient) {
  const std::string refused = FailurePage({K::kRefused, -102});
  EXPECT_NE(refused.find("错误代码 -102"), std::string::npos);
  EXPECT_NE(FailurePage({K::kServerError, 503}).find("HTTP 503"), std::string::npos);
  const std::string silent = FailurePage({K::kNoAnswer, 0});
  EXPECT_EQ(silent.find("错误代码"), std::string::npos);
  EXPECT_EQ(silent.find("HTTP "), std::string::npos);
  for (const std::string& page : {refused, silent}) {
    EXPECT_NE(page.find(std::string("ClientWebInstance.call(\"") + kRetryFunction + "\""),
              std::string::npos);
    EXPECT_NE(page.find("e.keyCode === 116"), std::string::npos) << "F5";
    // Served as it stands: nothing the page fetches, nothing it navigates to.
    for (const char* fetch : {"src=", "href=", "url(", "location", "http:", "https:"}) {
      EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
    }
  }
}

TEST(RetryBackoff, DoublesFromTwoSecondsToAMinuteAndStartsAgain) {
  RetryBackoff backoff;
  const uint64_t expected[] = {2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000};
  for (uint64_t ms : expected) EXPECT_EQ(backoff.Next(), ms);
  backoff.Reset();
  EXPECT_EQ(backoff.Next(), 2000u);
}

constexpr wchar_t kAccess[] = L"http://portal/game/s/wdAccess/?name=brsv2&uid=1&suid=a";

TEST(LoadWatch, AFailureKeepsItsAddressUntilAPageLoads) {
  LoadWatch watch;
  EXPECT_FALSE(watch.Begin(kAccess));
  EXPECT_TRUE(watch.LoadingChanged(true));
  auto failure = watch.Error(-102, kAccess);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, K::kRefused);
  EXPECT_EQ(failure->code, -102);
  EXPECT_TRUE(watch.Failed());
  EXPECT_EQ(watch.RetryAddress(), kAccess);
  EXPECT_EQ(watch.NextRetryDelayMs(), 2000u);
  // The engine's and the client's own failure pages end without HTTP.
  EXPECT_FALSE(watch.Ended(0, kAccess));
  EXPECT_TRUE(watch.Failed());
  // A retry that fails again waits longer.
  watch.LoadingChanged(false);
  EXPECT_FALSE(watch.Begin(watch.RetryAddress()));
  EXPECT_TRUE(watch.LoadingChanged(true));
  watch.Committed();
  failure = watch.Ended(503, kAccess);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, K::kServerError);
  EXPECT_EQ(watch.NextRetryDelayMs(), 4000u);
  // The portal is back: the intervals start again.
  watch.Begin(watch.RetryAddress());
  watch.LoadingChanged(true);
  watch.Committed();
  EXPECT_FALSE(watch.Ended(200, kAccess));
  EXPECT_FALSE(watch.Failed());
  EXPECT_EQ(watch.NextRetryDelayMs(), 2000u);
}

TEST(LoadWatch, StoppedAndCancelledLoadsAreNoFailure) {
  LoadWatch watch;
  watch.Begin(kAccess);
  watch.LoadingChanged(true);
  EXPECT_FALSE(watch.Error(-3, L"http://portal/?m=game"));
  EXPECT_FALSE(watch.Failed());
  EXPECT_FALSE(watch.Ended(200, kAccess));
  EXPECT_FALSE(watch.Failed());
}

TEST(LoadWatch, ARefusedCertificateIsTheFailureOfItsAbortedLoad) {
  constexpr wchar_t kOther[] = L"http://portal/?m=game";
  struct Case {
    const char* what;
    const wchar_t* refused;  // nullptr: no refusal heard
    bool committed_between;
    int error;
    const wchar_t* failed;
    std::optional<LoadFailure> failure;
  };
  const Case cases[] = {
      {"the refused load aborted", kAccess, false, -3, kAccess, LoadFailure{K::kCertificate, -201}},
      {"another address aborted", kAccess, false, -3, kOther, std::nullopt},
      {"no refusal heard", nullptr, false, -3, kAccess, std::nullopt},
      {"a response began since", kAccess, true, -3, kAccess, std::nullopt},
      {"its own error kept", kAccess, false, -102, kAccess, LoadFailure{K::kRefused, -102}},
  };
  for (const Case& c : cases) {
    LoadWatch watch;
    watch.Begin(kAccess);
    watch.LoadingChanged(true);
    if (c.refused) watch.CertificateRefused(-201, c.refused);
    if (c.committed_between) watch.Committed();
    const std::optional<LoadFailure> failure = watch.Error(c.error, c.failed);
    ASSERT_EQ(failure.has_value(), c.failure.has_value()) << c.what;
    if (!failure) continue;
    EXPECT_EQ(failure->kind, c.failure->kind) << c.what;
    EXPECT_EQ(failure->code, c.failure->code) << c.what;
  }
  // A refusal counts once: a later abort of the address is a cancel again.
  LoadWatch watch;
  watch.CertificateRefused(-202, kAccess);
  ASSERT_TRUE(watch.Error(-3, kAccess));
  EXPECT_EQ(watch.RetryAddress(), kAccess);
  EXPECT_FALSE(watch.Error(-3, kAccess));
}

TEST(LoadWatch, TheFailedAddressIsTheOneRetried) {
  LoadWatch watch;
  watch.Begin(kAccess);
  watch.LoadingChanged(true);
  watch.Ended(200, kAccess);
  // A page's own navigation that fails, possibly after a redirect.
  ASSERT_TRUE(watch.Error(-105, L"http://portal/next/"));
  EXPECT_EQ(watch.RetryAddress(), L"http://portal/next/");
  // A page's own navigation answered with an HTTP failure.
  watch.Begin(kAccess);
  watch.Ended(200, kAccess);
  ASSERT_TRUE(watch.Ended(404, L"http://game/wd/"));
  EXPECT_EQ(watch.RetryAddress(), L"http://game/wd/");
  // The client's own page under the failed address keeps it.
  EXPECT_FALSE(watch.Ended(0, L"http://game/wd/"));
  EXPECT_EQ(watch.RetryAddress(), L"http://game/wd/");
  // The engine gave no address: the last one begun.
  LoadWatch other;
  other.Begin(kAccess);
  ASSERT_TRUE(other.Error(-7, L""));
  EXPECT_EQ(other.RetryAddress(), kAccess);
}

TEST(LoadWatch, TheBoundCountsFromTheStartOfTheLoad) {
  // A server that accepts and never answers: no response, a failure.
  LoadWatch watch;
  EXPECT_FALSE(watch.Begin(kAccess));  // before the browser exists
  const auto ticket = watch.LoadingChanged(true);
  ASSERT_TRUE(ticket);
  EXPECT_FALSE(watch.LoadingChanged(true)) << "one bound per load";
  auto failure = watch.BoundPassed(*ticket);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, K::kNoAnswer);
  EXPECT_EQ(failure->code, 0);
  EXPECT_TRUE(watch.Failed());
  EXPECT_FALSE(watch.BoundPassed(*ticket)) << "once";

  // A response that began (a sub-resource still stalls): no failure.
  LoadWatch stalled;
  stalled.Begin(kAccess);
  const auto t2 = stalled.LoadingChanged(true);
  stalled.Committed();
  EXPECT_FALSE(stalled.BoundPassed(*t2));
  EXPECT_FALSE(stalled.Failed());

  // A later load's bound: the earlier ticket means nothing.
  LoadWatch again;
  again.Begin(kAccess);
  const auto first = again.LoadingChanged(true);
  again.Error(-102, kAccess);
  const auto second = again.Begin(kAccess);  // still loading the failure page
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(again.BoundPassed(*first));
  ASSERT_TRUE(again.BoundPassed(*second));

  // A load that ended, failed or not, ends its bound.
  LoadWatch ended;
  ended.Begin(kAccess);
  const auto t3 = ended.LoadingChanged(true);
  ended.Ended(500, kAccess);
  EXPECT_EQ(ended.NextRetryDelayMs(), 2000u);
  EXPECT_FALSE(ended.BoundPassed(*t3));
  EXPECT_EQ(ended.NextRetryDelayMs(), 4000u);
}

TEST(LoadWatch, OnlyLoadsTheWindowBeganAreBounded) {
  LoadWatch watch;
  EXPECT_FALSE(watch.LoadingChanged(true));
  watch.LoadingChanged(false);
  watch.Begin(kAccess);
  const auto ticket = watch.LoadingChanged(true);
  ASSERT_TRUE(ticket);
  watch.Committed();
  watch.Ended(200, kAccess);
  watch.LoadingChanged(false);
  EXPECT_FALSE(watch.LoadingChanged(true)) << "the page's own navigation";
}

}  // namespace
}  // namespace client
