// Window description and global files: structure, classes, failures, and
// the language file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/core/description.h"
#include "kit/core/lang_file.h"

namespace ui {
namespace {

// Compares parsed descriptions, class tables and language tables with exact expected values, first
// from short inline texts and then from files in the source tree. The two XML parsers fill a
// struct passed by pointer and return an error code, which is checked before the result is
// indexed; the language parser returns its table directly. File contents come in as raw bytes,
// with byte order mark and line ends intact. A file that cannot be opened reads as an empty
// string, which the window parser reports as kEmpty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string kTheme = std::string(ORVEL_SOURCE_DIR) + "/client/resources/themes/default/";

TEST(WindowDescription, RootAndDefinitions) {
  WindowDescription d;
  ASSERT_EQ(ParseWindowDescription("\xEF\xBB\xBF<Window size=\"601,356\" caption=\"0,0,0,0\">"
                                   "<!-- ignored --><Class name=\"c\" width=\"4\"/>"
                                   "<TextColor name=\"mine\" value=\"#ff010203\"/>"
                                   "<VBox><Control name=\"a\"/><Label/></VBox>"
                                   "<HBox name=\"second\"/></Window>",
                                   &d),
            DescriptionError::kNone);
  ASSERT_EQ(d.window_attributes.size(), 2u);
  EXPECT_EQ(d.window_attributes[0], (Attribute{L"size", L"601,356"}));
  // The name attribute becomes the table key and is left out of the stored list.
  EXPECT_EQ(d.local.classes.at(L"c"), (AttributeList{{L"width", L"4"}}));
  EXPECT_EQ(d.local.colors.at(L"mine"), 0xff010203u);
  ASSERT_TRUE(d.has_root);
  EXPECT_EQ(d.root.element, L"VBox");  // the first non-definition child only
  ASSERT_EQ(d.root.children.size(), 2u);
  EXPECT_EQ(d.root.children[0].attributes[0], (Attribute{L"name", L"a"}));
}

TEST(WindowDescription, Failures) {
  struct Case {
    std::string bytes;
    DescriptionError error;
  } cases[] = {
      {"", DescriptionError::kEmpty},
      {"<Window><VBox></Window>", DescriptionError::kMalformed},
      {"<Window", DescriptionError::kMalformed},
      {"not xml at all", DescriptionError::kMalformed},  // plain text: no element
      {"<Global/>", DescriptionError::kWrongRoot},
      {"<window/>", DescriptionError::kWrongRoot},  // names are case-sensitive
      {std::string(kMaxDescriptionBytes + 1, ' '), DescriptionError::kTooLarge},
  };
  // A fresh description per case keeps results apart, and the message is cut to 40 bytes because
  // the last input is one byte over the size limit.
  for (const Case& c : cases) {
    WindowDescription d;
    EXPECT_EQ(ParseWindowDescription(c.bytes, &d), c.error) << c.bytes.substr(0, 40);
  }
  // Nesting deeper than the limit is refused instead of recursing without end.
  std::string deep = "<Window>";
  // One Box more than the limit, with matching end tags, so the nesting is the sole reason left
  // for refusal.
  for (int i = 0; i < kMaxDescriptionDepth + 1; ++i) deep += "<Box>";
  for (int i = 0; i < kMaxDescriptionDepth + 1; ++i) deep += "</Box>";
  deep += "</Window>";
  WindowDescription d;
  EXPECT_EQ(ParseWindowDescription(deep, &d), DescriptionError::kTooDeep);
  // A window without controls is fine.
  EXPECT_EQ(ParseWindowDescription("<Window/>", &d), DescriptionError::kNone);
  // The same description went through the refused parse, so has_root must be false here whatever
  // that parse left behind.
  EXPECT_FALSE(d.has_root);
}

TEST(Classes, ExpandInPlaceSoLaterAttributesWin) {
  ClassTable global = {{L"btn", {{L"width", L"auto"}, {L"height", L"auto"}, {L"normalimage", L""}}},
                       {L"both", {{L"width", L"1"}}}};
  ClassTable local = {{L"mine", {{L"margin", L"1,2,3,4"}}}, {L"both", {{L"width", L"2"}}}};
  // Two blanks between names must not produce an empty class, and the unknown name "missing" adds
  // nothing.
  AttributeList in = {{L"class", L"btn  mine missing both"}, {L"width", L"29"}};
  AttributeList out = ExpandClasses(in, global, local);
  // Order is part of the result: width appears as auto, then 1, then 29, and applying the list
  // from front to back ends at 29. Nothing is merged, and the empty normalimage is kept.
  AttributeList expected = {
      {L"width", L"auto"},     {L"height", L"auto"}, {L"normalimage", L""},
      {L"margin", L"1,2,3,4"}, {L"width", L"1"},  // the global table is consulted first
      {L"width", L"29"}};
  EXPECT_EQ(out, expected);
}

// A quote in a class's attribute (written &quot;) must not cut that value
// short or drop the attributes after it, in the global file or a window's.
TEST(Classes, QuotesInValuesKeepEveryAttribute) {
  // The last entry is written as _value in the XML, since a class's plain value attribute is read
  // as a list of further attributes.
  const AttributeList expected = {
      {L"text", L"say \"hi\" x=\"1\""}, {L"tooltip", L"\""}, {L"width", L"5"}, {L"value", L"a\"b"}};
  const std::string cls =
      "<Class name=\"q\" text=\"say &quot;hi&quot; x=&quot;1&quot;\" tooltip=\"&quot;\" "
      "width=\"5\" _value=\"a&quot;b\"/>";
  Definitions g;
  ASSERT_EQ(ParseGlobalDefinitions("<Global>" + cls + "</Global>", &g), DescriptionError::kNone);
  EXPECT_EQ(ExpandClasses({{L"class", L"q"}}, g.classes, {}), expected);
  WindowDescription d;
  ASSERT_EQ(ParseWindowDescription("<Window>" + cls + "<Box/></Window>", &d),
            DescriptionError::kNone);
  EXPECT_EQ(ExpandClasses({{L"class", L"q"}}, {}, d.local.classes), expected);
}

TEST(Classes, AttributeListStopsAtFirstBadPair) {
  // Exactly one blank separates pairs. Two blanks or none end the list after a, and the pairs read
  // so far are kept.
  EXPECT_EQ(ParseAttributeList(L"a=\"1\" b=\"2\""), (AttributeList{{L"a", L"1"}, {L"b", L"2"}}));
  EXPECT_EQ(ParseAttributeList(L"a=\"1\"  b=\"2\""), (AttributeList{{L"a", L"1"}}));
  EXPECT_EQ(ParseAttributeList(L"a=\"1\"b=\"2\""), (AttributeList{{L"a", L"1"}}));
  // A pair without quotes or without its closing quote is dropped whole, and b is not tried after
  // it.
  EXPECT_EQ(ParseAttributeList(L"a=1 b=\"2\""), AttributeList{});
  EXPECT_EQ(ParseAttributeList(L"a=\"unclosed"), AttributeList{});
  EXPECT_EQ(ParseAttributeList(L"a=\"it's\" b=\"x y\""),
            (AttributeList{{L"a", L"it's"}, {L"b", L"x y"}}));
}

TEST(GlobalFile, ClassValueRulesFontsAndColours) {
  Definitions g;
  ASSERT_EQ(ParseGlobalDefinitions(
                "<Global><Font name=\"system\" size=\"14\" bold=\"true\"/>"
                "<Font id=\"x\" name=\"arial\" size=\"12\" default=\"true\" italic=\"yes\"/>"
                "<TextColor name=\"c\" value=\"#ff000001\"/>"
                "<Class name=\"k\" width=\"3\" value=\"height=&quot;4&quot;\" _value=\"v\"/>"
                "</Global>",
                &g),
            DescriptionError::kNone);
  ASSERT_EQ(g.fonts.size(), 2u);
  EXPECT_EQ(g.fonts[0].id, L"0");  // no id: its position
  EXPECT_TRUE(g.fonts[0].bold);
  EXPECT_TRUE(g.fonts[1].is_default);
  EXPECT_FALSE(g.fonts[1].italic);
  EXPECT_EQ(g.colors.at(L"c"), 0xff000001u);
  // The value attribute is unpacked where it stands, giving height 4, and _value then yields a
  // literal attribute named value.
  EXPECT_EQ(g.classes.at(L"k"),
            (AttributeList{{L"width", L"3"}, {L"height", L"4"}, {L"value", L"v"}}));
  EXPECT_EQ(ResolveFontFace(L"system", true), L"\u5FAE\u8F6F\u96C5\u9ED1");
  EXPECT_EQ(ResolveFontFace(L"system", false), L"\u65B0\u5B8B\u4F53");
  EXPECT_EQ(ResolveFontFace(L"arial", true), L"arial");
}

TEST(GlobalFile, FontSizesKeepTheirNegationInRange) {
  Definitions g;
  ASSERT_EQ(
      ParseGlobalDefinitions("<Global><Font size=\"-2147483648\"/><Font size=\"99999999999\"/>"
                             "<Font size=\"-12\"/><Font size=\"14\"/></Global>",
                             &g),
      DescriptionError::kNone);
  ASSERT_EQ(g.fonts.size(), 4u);
  // The int minimum has no positive counterpart, so clamping to plus or minus kMaxFontSize keeps a
  // later sign change from overflowing. 99999999999 is too big for 32 bits and clamps rather than
  // wraps.
  EXPECT_EQ(g.fonts[0].size, -kMaxFontSize);
  EXPECT_EQ(g.fonts[1].size, kMaxFontSize);
  EXPECT_EQ(g.fonts[2].size, -12);
  EXPECT_EQ(g.fonts[3].size, 14);
}

TEST(ShippedFiles, GlobalDefinitions) {
  Definitions g;
  ASSERT_EQ(ParseGlobalDefinitions(ReadFile(kTheme + "global.xml"), &g), DescriptionError::kNone);
  // Exact counts tie this test to global.xml: adding a font, colour or class there means changing
  // the number here.
  ASSERT_EQ(g.fonts.size(), 30u);
  EXPECT_EQ(g.fonts[0].id, L"system_12");
  EXPECT_TRUE(g.fonts[0].is_default);
  EXPECT_EQ(g.fonts[29].id, L"system_underline_22");
  EXPECT_TRUE(g.fonts[29].underline);
  EXPECT_EQ(g.colors.size(), 39u);
  EXPECT_EQ(g.colors.at(L"bk_game_wnd_title"), 0xff1e2330u);
  EXPECT_EQ(g.colors.at(L"transbkblack"), 0x80000000u);
  EXPECT_EQ(g.colors.at(L"color_palette9"), 0xffffffffu);
  EXPECT_EQ(g.classes.size(), 44u);
  // The trailing blank in the last two values is kept as written.
  EXPECT_EQ(g.classes.at(L"btn_main_close"),
            (AttributeList{{L"normalimage", L"file='close.png' source='0,0,29,30'"},
                           {L"hotimage", L"file='close.png' source='0,30,29,60' "},
                           {L"pushedimage", L"file='close.png' source='0,60,29,90' "}}));
  const AttributeList& wnd_close = g.classes.at(L"btn_wnd_close");
  ASSERT_EQ(wnd_close.size(), 6u);
  EXPECT_EQ(wnd_close[5], (Attribute{L"fadehot", L"false"}));
  const AttributeList& wnd_max = g.classes.at(L"btn_wnd_max");
  ASSERT_EQ(wnd_max.size(), 6u);
  EXPECT_EQ(wnd_max[3], (Attribute{L"normalimage", L""}));
  EXPECT_EQ(wnd_max[4], (Attribute{L"hotimage", L"../public/button/btn_wnd_gray_max_hovered.png"}));
}

TEST(ShippedFiles, WindowsParse) {
  for (const char* file :
       {"cef/basic.xml", "cef/cef.xml", "cef/game.xml", "shadow/shadow.xml", "toast/toast.xml"}) {
    WindowDescription d;
    EXPECT_EQ(ParseWindowDescription(ReadFile(kTheme + file), &d), DescriptionError::kNone) << file;
    EXPECT_TRUE(d.has_root) << file;
  }
}

// The shadow companion's picture comes from its description (the kit has no
// picture of its own): the theme's one, beside the companion's folder.
TEST(ShippedFiles, ShadowPicture) {
  WindowDescription d;
  ASSERT_EQ(ParseWindowDescription(ReadFile(kTheme + "shadow/shadow.xml"), &d),
            DescriptionError::kNone);
  std::wstring image;
  for (const Attribute& a : d.window_attributes) {
    if (a.name == L"shadowimage") image = a.value;
  }
  EXPECT_EQ(image, L"file='../public/bk/bk_shadow.png' corner='30,30,30,30'");
  EXPECT_FALSE(ReadFile(kTheme + "shadow/../public/bk/bk_shadow.png").empty());
}

TEST(LangFile, Rules) {
  // Blanks around keys and values and the carriage return are trimmed. Lines with a semicolon in
  // the key, a second equals sign, no equals sign or an empty value leave no entry, and the last
  // line counts without a line break.
  LangTable t = ParseLangFile(
      "\xEF\xBB\xBF"
      "STRING_OK = \xE7\xA1\xAE\xE5\xAE\x9A\r\n"
      ";comment = skipped\n"
      "  key;x = skipped too\n"
      "\tPADDED\t=\t text with inner blanks \t\n"
      "a=b=c\n"
      "no separator\n"
      "empty=\n"
      "LAST=ok");
  LangTable expected = {
      {L"STRING_OK", L"\u786E\u5B9A"}, {L"PADDED", L"text with inner blanks"}, {L"LAST", L"ok"}};
  EXPECT_EQ(t, expected);
  // Lines longer than 4,095 bytes are read in pieces: the tail is a line of
  // its own.
  std::string long_line = "A=" + std::string(4093, 'x') + "TAIL=yes\n";
  // "A=" plus 4,093 letters is exactly 4,095 bytes, so the piece ends just before TAIL and two
  // separate entries come out.
  LangTable pieces = ParseLangFile(long_line);
  EXPECT_EQ(pieces.at(L"A"), std::wstring(4093, L'x'));
  EXPECT_EQ(pieces.at(L"TAIL"), L"yes");
}

TEST(ShippedFiles, LanguageFile) {
  std::string bytes =
      ReadFile(std::string(ORVEL_SOURCE_DIR) + "/client/resources/lang/zh_CN/gdstrings.ini");
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  LangTable t = ParseLangFile(bytes);
  EXPECT_EQ(t.size(), 17u);
  EXPECT_EQ(t.at(L"STRING_OK"), L"\u786E\u5B9A");
  EXPECT_EQ(t.at(L"STRING_NO"), L"\u53D6\u6D88");
  EXPECT_EQ(t.at(L"STRING_TIPS"), L"\u63D0\u793A");
  size_t browser = 0;
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
  // the bool adds 1 or 0.
  for (const auto& e : t) browser += e.first.rfind(L"STRID_CEF_BROWSER_", 0) == 0;
  EXPECT_EQ(browser, 13u);
}

}  // namespace
}  // namespace ui
