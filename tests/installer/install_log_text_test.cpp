/*
 * Checks the text rules of the install log: control characters, line breaks, "%" and unpaired
 * surrogates are escaped, other text is written as UTF-8, and a finished line joins time, step,
 * name, code and duration.
 */
#include "installer/install_log_text.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallLogText, OneEventIsOneLineWhateverTheNames) {
  const struct {
    std::wstring text;
    std::string logged;
  } cases[] = {
      {L"C:\\users\\a b\\AppData\\Roaming\\gamenest\\brsvgw2\\",
       "C:\\users\\a b\\AppData\\Roaming\\gamenest\\brsvgw2\\"},
      {L"a\r\n9 ms  forged: 0x00000000 (0 ms)", "a%0D%0A9 ms  forged: 0x00000000 (0 ms)"},
      {L"tab\there\x7F", "tab%09here%7F"},
      {L"100%0A", "100%250A"},  // a literal escape stays distinguishable
      {L"\u5f20\u4e09.exe", "\xE5\xBC\xA0\xE4\xB8\x89.exe"},
      {L"\u0085\u2028\u2029", "%85%u2028%u2029"},  // line breaks of other editors
      {std::wstring{L'x', static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)},
       "x\xF0\x9F\x98\x80"},
      {std::wstring{static_cast<wchar_t>(0xD83D), L'y', static_cast<wchar_t>(0xDE00)},
       "%uD83Dy%uDE00"},  // halves of a pair alone
      {std::wstring(L"nul\0in", 6), "nul%00in"},
  };
  // Escapes have two hex digits below U+0100 and the "%uXXXX" form above: U+0085 gives "%85",
  // U+2028 gives "%u2028".
  for (const auto& c : cases) EXPECT_EQ(installer::LogText(c.text), c.logged);
}

TEST(InstallLogText, LinesAndCodes) {
  EXPECT_EQ(installer::LogLine(1234, L"extract", L"unists.exe", installer::HexCode(0x700), 12),
            "1234 ms  extract unists.exe: 0x00000700 (12 ms)\r\n");
  // An empty name also drops the blank before it, giving "report 1:".
  EXPECT_EQ(installer::LogLine(0, L"report 1", L"", L"0", 0), "0 ms  report 1: 0 (0 ms)\r\n");
  EXPECT_EQ(installer::HexCode(0x5000000), L"0x05000000");
}

}  // namespace
