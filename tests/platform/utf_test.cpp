// The one UTF-8 ⇄ UTF-16 codec: one U+FFFD per maximal invalid subsequence,
// the byte that ends one never lost, lone surrogates replaced.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"

namespace platform {
namespace {

// How many U+FFFD a row expects depends on where the sequence stops being possible. E4 BD is a
// good start of three bytes, so cut by "(" it counts as one. After E0 the second byte must be A0
// to BF, so in E0 80 80 the lead stands alone and each 80 is a stray: three in all. ED A0, F0 8F
// and F4 90 break at their second byte in the same way.
TEST(Utf8ToUtf16, ReplacesEachMaximalInvalidSubsequenceOnce) {
  struct Case {
    const char* name;
    // A string with its own length, not a pointer: the "embedded zero" row would otherwise end
    // after "a" and test nothing past it.
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two and three bytes", "a\xC3\xA9\xE4\xBD\xA0(", u"a\u00E9\u4F60("},
      {"four bytes", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"highest scalars", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
      {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"overlong zero", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"six-byte form", "\xFC\x84\x80\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes never used", "\xF5\xFF\xFEx", u"\uFFFD\uFFFD\uFFFDx"},
      {"lone continuations", "a\x80\xBFz", u"a\uFFFD\uFFFDz"},
      {"two-byte cut before ascii", "\xC3(", u"\uFFFD("},
      {"three-byte cut before ascii", "\xE4\xBD(", u"\uFFFD("},
      {"four-byte cut before ascii", "\xF0\x9F\x98(", u"\uFFFD("},
      {"cut before a lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
      {"cut before four bytes", "\xE4\xF0\x9F\x98\x80", u"\uFFFD\U0001F600"},
      {"cut by the end", "ok\xE4\xBD", u"ok\uFFFD"},
      {"four-byte cut by the end", "\xF0\x9F\x98", u"\uFFFD"},
      {"lead alone at the end", "z\xE4", u"z\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    // Well-formed exactly when nothing was replaced (no case holds U+FFFD).
    EXPECT_EQ(IsValidUtf8(c.utf8), c.utf16.find(u'\uFFFD') == std::u16string::npos) << c.name;
  }
}

// A high surrogate is replaced only when no low one follows directly. In D83D D83D DE00 the first
// is alone, and the second still pairs with DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
TEST(Utf16ToUtf8, ReplacesLoneSurrogates) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"two and three bytes", u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
      {"embedded zero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"lone high at the end", std::u16string(u"a") + char16_t(0xD83D), "a\xEF\xBF\xBD"},
      {"lone high before ascii", std::u16string{char16_t(0xD83D), u'z'}, "\xEF\xBF\xBDz"},
      {"lone low", std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
      {"reversed pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs then a low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
}

TEST(WideText, HoldsUtf16OnWindowsAndCodePointsElsewhere) {
  const std::wstring wide = L"提示 \U0001F600 x";
  EXPECT_EQ(Utf8ToWide("\xE6\x8F\x90\xE7\xA4\xBA \xF0\x9F\x98\x80 x"), wide);
  EXPECT_EQ(WideToUtf8(wide), "\xE6\x8F\x90\xE7\xA4\xBA \xF0\x9F\x98\x80 x");
  EXPECT_EQ(WideToUtf16(wide), u"提示 \U0001F600 x");
  EXPECT_EQ(Utf16ToWide(u"提示 \U0001F600 x"), wide);
  // Two ideographs, a space, the emoji, a space and "x" are six code points; in 16-bit units the
  // emoji takes a surrogate pair, which makes seven.
  EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? 7u : 6u);
  EXPECT_EQ(Utf8ToWide("\xC3("), L"\uFFFD(");
  // Outside a template the branch is still compiled where wchar_t has 16 bits, so its casts must
  // be valid there too; it just never runs.
  if constexpr (sizeof(wchar_t) == 4) {
    // Natively a wide character may hold what is no code point.
    const std::wstring odd{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
    // D800 is a surrogate and 0x110000 lies one past the last code point, 0x10FFFF. Each becomes
    // its own U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(WideToUtf8(odd), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The surrogate value must not slip through as a unit, though it would fit in one.
    EXPECT_EQ(WideToUtf16(odd), u"\uFFFD\uFFFD");
  }
}

}  // namespace
}  // namespace platform
