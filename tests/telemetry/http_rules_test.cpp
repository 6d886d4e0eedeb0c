// Result codes of the requester and how reply pieces are collected.
#include "installer/telemetry/http_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace telemetry {
namespace {

TEST(HttpResultForError, OnlyTheTimeOutErrorIsATimeOut) {
  const struct {
    unsigned long error;
    HttpResult result;
  } cases[] = {
      {12002, kHttpTimedOut},  // ERROR_INTERNET_TIMEOUT
      {12029, kHttpFailed},    // cannot connect (closed port)
      {12030, kHttpFailed},    // connection aborted: what Wine reports for a receive time-out
      {12007, kHttpFailed},    // name not resolved
      {12152, kHttpFailed},    // invalid server response
      {12017, kHttpFailed},    // cancelled: the request's deadline passed
      {12001, kHttpFailed},   {12003, kHttpFailed}, {0, kHttpFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpResultForError(c.error), c.result) << c.error;
}

TEST(AppendReplyPiece, KeepsEachPieceUpToItsFirstZeroByte) {
  const struct {
    std::string piece;
    std::string collected;
  } cases[] = {
      {"abc", "abc"},
      {std::string("ab\0cd", 5), "ab"},
      {std::string("\0x", 2), ""},
      {std::string("a\0b\0c", 5), "a"},
      {std::string(1024, 'y'), std::string(1024, 'y')},
  };
  for (const auto& c : cases) {
    std::string collected;
    AppendReplyPiece(collected, c.piece.data(), c.piece.size());
    EXPECT_EQ(collected, c.collected);
  }
}

TEST(AppendReplyPiece, PiecesAfterACutPieceStillCount) {
  std::string collected;
  AppendReplyPiece(collected, "one\0lost", 8);
  AppendReplyPiece(collected, "two", 3);
  EXPECT_EQ(collected, "onetwo");
}

TEST(NextPieceSize, WholePiecesUntilTheLimitThenNothing) {
  const struct {
    size_t read;
    size_t next;
  } cases[] = {
      {0, 1024},
      {1, 1024},  // a short piece does not shrink the next one
      {kReplyLimit - 1024, 1024},
      {kReplyLimit - 1, 1},
      {kReplyLimit, 0},
      {kReplyLimit + 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NextPieceSize(c.read), c.next) << c.read;
  EXPECT_EQ(kReplyLimit, 65536u);
}

TEST(HttpTimeouts, NoWaitRunsPastTheDeadline) {
  const struct {
    unsigned long timeout_ms, total_ms, capped_ms;
  } cases[] = {
      {60000, 30000, 30000},
      {30000, 30000, 30000},
      {1500, 30000, 1500},
      {0, 2000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CappedTimeout(c.timeout_ms, c.total_ms), c.capped_ms) << c.timeout_ms;
  }
  // With the defaults a report returns within 35 s, whatever the service.
  EXPECT_EQ(MostRequestTime(HttpTimeouts()), 35000u);
  // What is received covers every byte that is read, and little more.
  EXPECT_GE(kReceiveLimit, kHeaderLimit + kReplyLimit);
  EXPECT_LE(kReceiveLimit, 256u * 1024);
}

}  // namespace
}  // namespace telemetry
