/*
 * Feeds XML text to ParseUninstallList and checks the items it fills in. Two outcomes are kept
 * apart: text that is no list makes the call fail, while an unusable node inside a good list is
 * skipped and the call still succeeds.
 */
#include "installer/uninstaller/uninstall_list.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallList, ReadsWhatTheSystemDomWrites) {
  // As MSXML saves it: UTF-8, no declaration, no indentation, trailing LF.
  const std::string xml =
      "<unist><Node><Name>C:\\a&amp;b\\config.ini</Name><Type>3</Type></Node>"
      "<Node><Name>\xe5\x8d\xb8\xe8\xbd\xbd"
      "Brisvane.lnk</Name><Type>3</Type></Node>"
      "<Node><Name>brsvgw2</Name><Type>10</Type></Node></unist>\n";
  // The UTF-8 literal above is split before "Brisvane" because B is a hex digit and would be read
  // as part of \xbd.
  installer::UninstallItems items;
  ASSERT_TRUE(uninstaller::ParseUninstallList(xml, items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, L"C:\\a&b\\config.ini");
  EXPECT_EQ(items[0].type, 3);
  EXPECT_EQ(items[1].name,
            L"\u5378\u8f7d"
            L"Brisvane.lnk");
  EXPECT_EQ(items[2].type, 10);
}

TEST(UninstallList, SkipsNodesWithoutAUsableTypeOrName) {
  const std::string xml =
      "<unist><Node><Name>a</Name><Type>3x</Type></Node>"
      "<Node><Name>b</Name></Node>"
      "<Node><Name>c</Name><Type>99999999999</Type></Node>"
      "<Node><Type>3</Type></Node>"
      "<Node><Name>d</Name><Type>-4</Type></Node>"
      "<Node><Name>e</Name><Type>4</Type></Node></unist>";
  installer::UninstallItems items;
  ASSERT_TRUE(uninstaller::ParseUninstallList(xml, items));
  // Only d and e survive: "3x" is refused whole rather than read as 3, and 99999999999 does not
  // fit an int.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, L"d");
  // A negative type is still a number, so the parser keeps it; judging types is left to the plan.
  EXPECT_EQ(items[0].type, -4);
  EXPECT_EQ(items[1].name, L"e");
}

TEST(UninstallList, RefusesWhatIsNoList) {
  for (const char* xml : {"", "<unist><Node>", "<other/>", "not xml"}) {
    installer::UninstallItems items;
    EXPECT_FALSE(uninstaller::ParseUninstallList(xml, items)) << xml;
  }
  installer::UninstallItems items;
  // An empty root is a valid list with no items, unlike the empty text above.
  EXPECT_TRUE(uninstaller::ParseUninstallList("<unist/>", items));
  EXPECT_TRUE(items.empty());
}

}  // namespace
