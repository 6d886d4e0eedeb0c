// Value syntaxes, image strings and align words of window descriptions.
#include <gtest/gtest.h>

#include "kit/core/align.h"
#include "kit/core/image_string.h"
#include "kit/core/values.h"

namespace ui {
namespace {

TEST(Values, Integers) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {
      {L"29", 29},
      {L"  -7", -7},
      {L"+12px", 12},
      {L"", 0},
      {L"abc", 0},
      {L"99999999999", 2147483647},
      {L"-99999999999", -2147483647 - 1},
      {L"\t4", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(Values, PairsAndRectanglesSkipOneSeparator) {
  struct Case {
    const wchar_t* text;
    UiRect rect;
  } cases[] = {
      {L"4,6,8,0", {4, 6, 8, 0}},    {L"1090,200,0,0", {1090, 200, 0, 0}},
      {L"1, 2, 3, 4", {1, 2, 3, 4}},  // blanks before a number are skipped
      {L"1;2;3;4", {1, 2, 3, 4}},     // any single separator
      {L"1,,3,4", {1, 0, 3, 4}},      // an empty field reads as 0 and eats the next comma
      {L"5,6", {5, 6, 0, 0}},         // short: the rest is 0, nothing read past the end
      {L"", {0, 0, 0, 0}},           {L"-3,-4,5,6", {-3, -4, 5, 6}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRect(c.text), c.rect) << c.text;
  }
  EXPECT_EQ(ParsePair(L"1280,720"), (UiSize{1280, 720}));
  EXPECT_EQ(ParsePair(L"1280"), (UiSize{1280, 0}));
  EXPECT_EQ(ParsePair(L"1280x720"), (UiSize{1280, 720}));
}

TEST(Values, BooleansAreExactlyTrue) {
  EXPECT_TRUE(ParseBool(L"true"));
  for (const wchar_t* text : {L"false", L"True", L"TRUE", L"1", L"", L"true "}) {
    EXPECT_FALSE(ParseBool(text)) << text;
  }
}

TEST(Values, Lengths) {
  EXPECT_EQ(ParseLength(L"stretch"), kLengthStretch);
  EXPECT_EQ(ParseLength(L"auto"), kLengthAuto);
  EXPECT_EQ(ParseLength(L"0"), 0);  // zero size, not stretch
  EXPECT_EQ(ParseLength(L"21"), 21);
  EXPECT_EQ(ParseLength(L"-5"), 0);
  EXPECT_EQ(ParseLength(L"Stretch"), 0);  // keywords are case-sensitive
}

TEST(Values, ColourValues) {
  struct Case {
    const wchar_t* text;
    uint32_t value;
  } cases[] = {
      {L"#ff1e2330", 0xff1e2330u},
      {L"#80000000", 0x80000000u},
      {L"#ff006DD9", 0xff006dd9u},
      {L"ff1e2330", 0x0f1e2330u},    // without "#" the first digit is lost
      {L"#fffffffff", 0xffffffffu},  // saturates
      {L"#12zz", 0x12u},
      {L"", 0u},
      {L"#", 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorValue(c.text), c.value) << c.text;
}

TEST(ImageString, BarePathAndItems) {
  ImageAttribute bare = ParseImageString(L"main1.png");
  EXPECT_EQ(bare.file, L"main1.png");
  EXPECT_FALSE(bare.has_source);
  EXPECT_FALSE(bare.has_dest);

  ImageAttribute sprite = ParseImageString(L"file='close.png' source='0,30,29,60' ");
  EXPECT_EQ(sprite.file, L"close.png");
  ASSERT_TRUE(sprite.has_source);
  EXPECT_EQ(sprite.source, UiRect(0, 30, 29, 60));

  ImageAttribute glyph =
      ParseImageString(L"file='../public/button/btn_wnd_gray_min.png' dest='4,4,16,16'");
  EXPECT_EQ(glyph.file, L"../public/button/btn_wnd_gray_min.png");
  ASSERT_TRUE(glyph.has_dest);
  EXPECT_EQ(glyph.dest, UiRect(4, 4, 16, 16));

  ImageAttribute shadow =
      ParseImageString(L"file='../public/bk/bk_shadow.png' corner='30,30,30,30'");
  EXPECT_EQ(shadow.corner, UiRect(30, 30, 30, 30));

  ImageAttribute spaced = ParseImageString(L"  res = 'a.png' fade='128'");
  EXPECT_EQ(spaced.file, L"a.png");
  EXPECT_EQ(spaced.fade, 128);
}

TEST(ImageString, ReadingStops) {
  struct Case {
    const wchar_t* text;
    const wchar_t* file;
    int fade;
  } cases[] = {
      // Two blanks are fine (blanks are skipped before a key).
      {L"file='a.png'  fade='10'", L"a.png", 10},
      // No blank after the quote: reading stops after "file".
      {L"file='a.png'fade='10'", L"a.png", 255},
      // Missing quotes or "=": the whole string stays the name.
      {L"file=a.png", L"file=a.png", 255},
      {L"file 'a.png'", L"file 'a.png'", 255},
      // Unclosed value: nothing applies.
      {L"file='a.png", L"file='a.png", 255},
      // Empty value is ignored; reading goes on.
      {L"file='' fade='7'", L"file='' fade='7'", 7},
      // Fade is clamped to 0..255.
      {L"file='a.png' fade='999'", L"a.png", 255},
      {L"file='a.png' fade='-4'", L"a.png", 0},
  };
  for (const Case& c : cases) {
    ImageAttribute a = ParseImageString(c.text);
    EXPECT_EQ(a.file, c.file) << c.text;
    EXPECT_EQ(a.fade, c.fade) << c.text;
  }
}

TEST(Align, WordsChangeTheStyle) {
  struct Case {
    unsigned start;
    const wchar_t* words;
    unsigned expected;
  } cases[] = {
      // The game title: left drops centring and the single-line flag.
      {kLabelDefaultStyle, L"left", kTextNoClip | kTextEndEllipsis},
      {kButtonDefaultStyle, L"left", kTextNoClip | kTextEndEllipsis},
      {kLabelDefaultStyle, L"center", kLabelDefaultStyle | kTextCenter},
      {kButtonDefaultStyle, L"right", kTextRight | kTextNoClip | kTextEndEllipsis},
      {kButtonDefaultStyle, L"top", kTextCenter | kTextSingleLine | kTextNoClip | kTextEndEllipsis},
      {kLabelDefaultStyle, L"bottom", kLabelDefaultStyle | kTextBottom},
      // "vcenter" also contains "center", and sets horizontal centring itself.
      {kLabelDefaultStyle, L"vcenter", kLabelDefaultStyle | kTextCenter | kTextVCenter},
      // Words apply in the fixed order, whatever their order in the value.
      {kLabelDefaultStyle, L"right left", kTextRight | kTextNoClip | kTextEndEllipsis},
      {kButtonDefaultStyle, L"bottom top",
       kTextCenter | kTextBottom | kTextSingleLine | kTextNoClip | kTextEndEllipsis},
      {kButtonDefaultStyle, L"", kButtonDefaultStyle},
      {kButtonDefaultStyle, L"Left", kButtonDefaultStyle},  // case-sensitive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyAlign(c.start, c.words), c.expected) << c.words;
  }
}

}  // namespace
}  // namespace ui
