// Md5Hex over the system's hash provider: the RFC 1321 suite and the ANSI
// conversion that comes before hashing.
#include <windows.h>

#include <gtest/gtest.h>

#include "installer/telemetry/install_report.h"

namespace {

TEST(Md5Hex, MatchesTheRfc1321TestSuite) {
  const struct {
    const wchar_t* text;
    const wchar_t* digest;
  } cases[] = {
      {L"", L"d41d8cd98f00b204e9800998ecf8427e"},
      {L"a", L"0cc175b9c0f1b6a831c399e269772661"},
      {L"abc", L"900150983cd24fb0d6963f7d28e17f72"},
      {L"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
      {L"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
      {L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       L"d174ab98d277d9f5a5611c2c9f419d9f"},
      {L"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       L"0",
       L"57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(Md5Hex, HashesTheAnsiBytesOfNonAsciiText) {
  // The test prefix runs with code page 1252; code page 936 is covered by the
  // wire tests, which start the probe under a Chinese locale.
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page is " << GetACP() << ", not 1252";
  const struct {
    const wchar_t* text;
    const wchar_t* digest;
  } cases[] = {
      {L"\u00e9", L"3406877694691ddd1dfb0aca54681407"},            // one byte E9
      {L"caf\u00e9 \u20ac", L"22601339bb7cc8fb5075ec9b37704e30"},  // euro sign is 80
      {L"\u4e2d", L"d1457b72c3fb323a2671125aef3eab5d"},            // not in 1252: "?"
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest);
}

}  // namespace
