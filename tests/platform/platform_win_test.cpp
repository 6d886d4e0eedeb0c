// The Win32 half of the platform layer under Wine: the ANSI code page. Run
// once in the prefix's default locale (1252) and once in code page 936.
#include <windows.h>

#include <string>

#include "gtest/gtest.h"
#include "platform/win/code_page.h"

namespace platform {
namespace {

TEST(CodePage, ConvertsBothWaysInTheSystemCodePage) {
  EXPECT_EQ(AnsiToWide(""), L"");
  EXPECT_EQ(WideToAnsi(L""), "");
  EXPECT_EQ(AnsiToWide("plain 1"), L"plain 1");
  // No terminating zero is added, and a zero inside is kept.
  EXPECT_EQ(WideToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
  const UINT acp = GetACP();
  if (acp == 936) {
    EXPECT_EQ(AnsiToWide("\xB2\xE2\xCA\xD4"), L"\u6d4b\u8bd5");
    EXPECT_EQ(WideToAnsi(L"\u6d4b\u8bd5"), "\xB2\xE2\xCA\xD4");
  } else if (acp == 1252) {
    EXPECT_EQ(AnsiToWide("\xE9\x80"), L"\u00e9\u20ac");
    EXPECT_EQ(WideToAnsi(L"\u00e9\u20ac"), "\xE9\x80");
    // A character the code page cannot hold becomes the system's default.
    EXPECT_EQ(WideToAnsi(L"\u6d4b"), "?");
  } else {
    GTEST_SKIP() << "no expectations for code page " << acp;
  }
}

}  // namespace
}  // namespace platform
