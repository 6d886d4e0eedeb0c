#include "installer/package_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHash(64, 'a');

TEST(PackageFileList, ReadsEveryLine) {
  std::vector<installer::PackageFile> files;
  ASSERT_TRUE(installer::ParsePackageFileList("12 " + kHash + " orvelbrsvgw.exe\r\n0 " +
                                                  std::string(64, '0') +
                                                  " cef\\locales\\en-US.pak\n",
                                              &files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].path, L"orvelbrsvgw.exe");
  EXPECT_EQ(files[0].size, 12u);
  EXPECT_EQ(files[0].sha256, kHash);
  EXPECT_EQ(files[1].path, L"cef\\locales\\en-US.pak");
  EXPECT_EQ(files[1].size, 0u);
}

TEST(PackageFileList, RefusesAnyMalformedOrUnsafeLine) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty list", ""},
      {"no hash", "12 orvelbrsvgw.exe\n"},
      {"short hash", "12 " + std::string(63, 'a') + " a.dll\n"},
      {"upper-case hash", "12 " + std::string(64, 'A') + " a.dll\n"},
      {"size not a number", "1x " + kHash + " a.dll\n"},
      {"size too large", "9999999999999999 " + kHash + " a.dll\n"},
      {"no path", "12 " + kHash + " \n"},
      {"blank line", "12 " + kHash + " a.dll\n\n"},
      {"parent part", "12 " + kHash + " cef\\..\\..\\a.dll\n"},
      {"dot part", "12 " + kHash + " .\\a.dll\n"},
      {"absolute", "12 " + kHash + " \\a.dll\n"},
      {"drive", "12 " + kHash + " C:\\a.dll\n"},
      {"stream name", "12 " + kHash + " a.dll:x\n"},
      {"forward slash", "12 " + kHash + " cef/a.dll\n"},
      {"empty part", "12 " + kHash + " cef\\\\a.dll\n"},
      {"trailing dot", "12 " + kHash + " a.dll.\n"},
      {"trailing separator", "12 " + kHash + " cef\\\n"},
      {"control character", "12 " + kHash + " a\tb.dll\n"},
      {"not UTF-8", "12 " + kHash + " a\xff.dll\n"},
      {"twice, apart in case", "1 " + kHash + " A.dll\n2 " + kHash + " a.DLL\n"},
  };
  for (const auto& c : cases) {
    std::vector<installer::PackageFile> files(1);
    EXPECT_FALSE(installer::ParsePackageFileList(c.text, &files)) << c.what;
    EXPECT_TRUE(files.empty()) << c.what;
  }
}

}  // namespace
