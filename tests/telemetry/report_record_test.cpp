// The install report's record, time field and wire form.
#include "installer/telemetry/report_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace telemetry {
namespace {

// Starts with one empty field and opens another at each pipe, so n pipes give n + 1 fields. Empty
// fields and a trailing one are kept, which the field counts below depend on.
std::vector<std::wstring> Split(const std::wstring& text) {
  std::vector<std::wstring> fields(1);
  for (wchar_t c : text) {
    if (c == L'|') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// At most one prefix goes: "zczc1" becomes "zc1", and "zc" alone becomes empty.
TEST(StripZcPrefix, DropsOnlyAnExactLowerCaseZc) {
  const struct {
    const wchar_t* user_id;
    const wchar_t* reported;
  } cases[] = {
      {L"zc12345", L"12345"},
      {L"ZC12345", L"ZC12345"},
      {L"cz12345", L"cz12345"},
      {L"Zc12345", L"Zc12345"},
      {L"zC12345", L"zC12345"},
      {L"zc", L""},
      {L"", L""},
      {L"z", L"z"},
      {L"zczc1", L"zc1"},
      {L"abczc", L"abczc"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripZcPrefix(c.user_id), c.reported) << c.user_id;
}

// From 0x80000000 up the result wraps: 2147483648 - 4294967296 = -2147483648. 0x100000005 loses
// its high bit and leaves 5.
TEST(TimeFieldText, LowThirtyTwoBitsAsSignedDecimal) {
  const struct {
    int64_t seconds;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {1700000000, L"1700000000"},
      {0x7FFFFFFF, L"2147483647"},
      {0x80000000LL, L"-2147483648"},  // 2038-01-19 03:14:08 UTC
      {0xFFFFFFFFLL, L"-1"},
      {0x100000005LL, L"5"},
      {-1, L"-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeFieldText(c.seconds), c.text) << c.seconds;
}

TEST(BuildReportRecord, TenFieldsWithFourEmptyAfterTheFixedId) {
  // The five arguments land in fields 0, 1, 2, 8 and 9; the builder itself supplies 159372 as
  // field 3 and the blanks in 4 to 7.
  const std::wstring record =
      BuildReportRecord(L"brsv2", L"12345", L"1", L"00-1A-2B-3C-4D-5E", L"1700000000");
  EXPECT_EQ(record, L"brsv2|12345|1|159372|||||00-1A-2B-3C-4D-5E|1700000000");
  const auto fields = Split(record);
  // Must be an ASSERT: it ends the test on a short record, before the loop indexes fields that
  // don't exist.
  ASSERT_EQ(fields.size(), 10u);
  for (int i = 4; i < 8; ++i) EXPECT_TRUE(fields[i].empty()) << i;
}

TEST(BuildReportRecord, EmptyUserIdAndEmptyAddressKeepTheFieldCount) {
  const std::wstring record = BuildReportRecord(L"brsv2", L"", L"3", L"", L"-5");
  // Six pipes in a row hold five empty fields: the four fixed blanks and the missing address.
  EXPECT_EQ(record, L"brsv2||3|159372||||||-5");
  EXPECT_EQ(Split(record).size(), 10u);
}

// Turns each %XX back into one byte, so "%E9" gives the byte E9; other characters pass through
// unchanged.
std::string Decode(const std::string& wire) {
  std::string bytes;
  for (size_t i = 0; i < wire.size(); ++i) {
    if (wire[i] == '%' && i + 2 < wire.size() + 1) {
      bytes += static_cast<char>(std::stoi(wire.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += wire[i];
    }
  }
  return bytes;
}

TEST(EncodeForRequestLine, EscapesWhatCannotTravelAndKeepsThePipes) {
  const struct {
    // A std::string with an explicit length can carry a NUL inside a case, which a plain char
    // pointer would cut short.
    std::string bytes;
    std::string wire;
  } cases[] = {
      {"brsv2|12345|1|159372|||||00-1A|17", "brsv2|12345|1|159372|||||00-1A|17"},
      {"a b", "a%20b"},
      {std::string("\x01\x1f\x7f", 3), "%01%1F%7F"},
      {std::string("nul\0x", 5), "nul%00x"},
      {"\xe9t\xe9", "%E9t%E9"},              // cp1252 "été"
      {"\xcd\xe6\xbc\xd2", "%CD%E6%BC%D2"},  // cp936 "玩家"
      {"100%", "100%25"},
      {"a#b", "a%23b"},
      // What a query parser would split on or read as a space.
      {"a&b", "a%26b"},
      {"a+b", "a%2Bb"},
      {"x;y=z", "x%3By%3Dz"},
      {"&log=forged", "%26log%3Dforged"},
      {"!\"$'()*,-./:<>?@[\\]^_`{}~", "!\"$'()*,-./:<>?@[\\]^_`{}~"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeForRequestLine(c.bytes), c.wire) << c.wire;
}

TEST(EncodeForRequestLine, EveryByteDecodesBackAndNoSpaceOrControlRemains) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string wire = EncodeForRequestLine(all);
  for (char c : wire) {
    const auto b = static_cast<unsigned char>(c);
    // The b > 0x20 test has to come first, since strchr also matches the terminating NUL. A
    // percent sign is allowed here because it starts the escapes.
    EXPECT_TRUE(b > 0x20 && b < 0x7F && std::strchr("#&;=+", c) == nullptr) << static_cast<int>(b);
  }
  // The character check alone would pass an encoder that dropped bytes; decoding back to all 256
  // rules that out.
  EXPECT_EQ(Decode(wire), all);
}

TEST(BuildReportAddress, PathQueryAndSignatureAfterTheLastPipe) {
  // The record arrives already encoded, so "%20" must stay as it is and not become "%2520".
  EXPECT_EQ(BuildReportAddress(L"127.0.0.5", "brsv2|a%20b|1", L"0123456789abcdef0123456789abcdef"),
            L"http://127.0.0.5/receive/zoverezivi?log=brsv2|a%20b|1|"
            L"0123456789abcdef0123456789abcdef");
  EXPECT_EQ(BuildReportAddress(L"127.0.0.1:8080", "r", L"s"),
            L"http://127.0.0.1:8080/receive/zoverezivi?log=r|s");
}

TEST(DigestHex, BytesInOrderTwoLowerCaseDigitsEach) {
  // Values below 16 need their leading zero: 10 is written "0a", giving 32 digits in all.
  const uint8_t counting[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(DigestHex(counting), L"000102030405060708090a0b0c0d0e0f");
  const uint8_t empty_md5[16] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                 0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
  EXPECT_EQ(DigestHex(empty_md5), L"d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace telemetry
