#include "installer/uninstaller/uninstall_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
  for (Text text : {Text::kConfirm, Text::kNoList, Text::kClientRunning, Text::kIncomplete}) {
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

}  // namespace
