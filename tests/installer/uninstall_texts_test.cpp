#include "installer/uninstaller/uninstall_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using uninstaller::Language;
using uninstaller::Text;

TEST(UninstallTexts, ChineseForEveryChineseLanguageEnglishForAnyOther) {
  const struct {
    unsigned short id;
    Language expected;
  } cases[] = {
      {0x0804, Language::kChinese},  // zh-CN
      {0x0404, Language::kChinese},  // zh-TW
      {0x0c04, Language::kChinese},  // zh-HK
      {0x1004, Language::kChinese},  // zh-SG
      {0x7c04, Language::kChinese},  // zh-Hant
      {0x0409, Language::kEnglish},  // en-US
      {0x0411, Language::kEnglish},  // ja-JP
      {0x0412, Language::kEnglish},  // ko-KR
      {0x0000, Language::kEnglish},  // neutral
      {0x0400, Language::kEnglish},  // process default
      {0x0504, Language::kEnglish},  // primary 0x104: the language is the low ten bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uninstaller::LanguageOf(c.id), c.expected) << std::hex << c.id;
  }
}

TEST(UninstallTexts, EachTextInEachLanguageIsItsOwnAndNamesTheProduct) {
  std::set<std::wstring> seen;
  for (Text text : {Text::kConfirm, Text::kNoList, Text::kClientRunning, Text::kIncomplete,
                    Text::kLeftBehind}) {
    const std::wstring english = uninstaller::TextOf(text, Language::kEnglish);
    const std::wstring chinese = uninstaller::TextOf(text, Language::kChinese);
    for (const std::wstring& t : {english, chinese}) {
      EXPECT_NE(t.find(L"Brisvane"), std::wstring::npos);
      EXPECT_TRUE(seen.insert(t).second) << "repeated text";
    }
    // Chinese texts are Chinese: one ideograph at least; English ones have none.
    auto has_ideograph = [](const std::wstring& t) {
      for (wchar_t c : t) {
        if (c >= 0x4e00 && c <= 0x9fff) return true;
      }
      return false;
    };
    EXPECT_TRUE(has_ideograph(chinese));
    EXPECT_FALSE(has_ideograph(english));
  }
}

TEST(UninstallTexts, NamesWhatIsLeftOneALineAndCountsTheRest) {
  std::vector<std::wstring> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(L"C:\\p\\" + std::to_wstring(i));
  const std::wstring english = uninstaller::TextOf(Text::kIncomplete, Language::kEnglish);
  const std::wstring chinese = uninstaller::TextOf(Text::kIncomplete, Language::kChinese);
  const struct {
    Language language;
    std::vector<std::wstring> names;
    std::wstring expected;
  } cases[] = {
      {Language::kEnglish, {}, english},
      {Language::kEnglish,
       {L"C:\\a", L"HKEY_CURRENT_USER\\x"},
       english + L"\n\nStill there:\nC:\\a\nHKEY_CURRENT_USER\\x"},
      {Language::kChinese, {L"C:\\a"}, chinese + L"\n\n\u4ecd\u7136\u5b58\u5728\uff1a\nC:\\a"},
      {Language::kEnglish,
       {twelve.begin(), twelve.begin() + 10},
       english + L"\n\nStill there:\nC:\\p\\1\nC:\\p\\2\nC:\\p\\3\nC:\\p\\4\nC:\\p\\5\nC:\\p\\6"
                 L"\nC:\\p\\7\nC:\\p\\8\nC:\\p\\9\nC:\\p\\10"},
      {Language::kEnglish, twelve,
       english + L"\n\nStill there:\nC:\\p\\1\nC:\\p\\2\nC:\\p\\3\nC:\\p\\4\nC:\\p\\5\nC:\\p\\6"
                 L"\nC:\\p\\7\nC:\\p\\8\nC:\\p\\9\nC:\\p\\10\nand 2 more."},
      {Language::kChinese, twelve,
       chinese + L"\n\n\u4ecd\u7136\u5b58\u5728\uff1a\nC:\\p\\1\nC:\\p\\2\nC:\\p\\3\nC:\\p\\4"
                 L"\nC:\\p\\5\nC:\\p\\6\nC:\\p\\7\nC:\\p\\8\nC:\\p\\9\nC:\\p\\10"
                 L"\n\u4ee5\u53ca\u53e6\u5916 2 \u9879\u3002"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(uninstaller::TextNaming(Text::kIncomplete, c.language, c.names) == c.expected)
        << c.names.size();
  }
  // A list names anything: no line of its own making, no endless line.
  const std::wstring hostile =
      uninstaller::TextNaming(Text::kLeftBehind, Language::kEnglish,
                              {L"C:\\a\nforged line\r\x2028", std::wstring(5000, L'x')});
  EXPECT_TRUE(hostile == std::wstring(uninstaller::TextOf(Text::kLeftBehind, Language::kEnglish)) +
                             L"\n\nStill there:\nC:\\a?forged line??\n" + std::wstring(260, L'x') +
                             L"\u2026");
}

}  // namespace
