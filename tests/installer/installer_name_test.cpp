#include "installer/installer_name.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const wchar_t* path;
  const wchar_t* uid;
  const wchar_t* filename;
};

TEST(InstallerName, SplitsTheFileNameIntoIdentifiers) {
  const NameCase cases[] = {
      {L"C:\\Downloads\\abc123_brsv2.exe", L"abc123", L"brsv2"},
      {L"C:\\Downloads\\setup.exe", L"setup", L""},
      {L"C:\\Downloads\\a_b_c.exe", L"a", L"b_c"},                    // only the first "_" splits
      {L"C:\\Downloads\\abc123_brsv2 (1).exe", L"abc123", L"brsv2"},  // browser duplicate
      {L"C:\\Downloads\\my.setup_x.exe", L"my.setup", L"x"},          // only the last "." cuts
      {L"C:\\Downloads\\abc123_brsv2", L"abc123", L"brsv2"},          // no "." at all
      {L"C:\\Downloads\\_x.exe", L"", L"x"},
      {L"C:\\Downloads\\zc12345_brsv2.exe", L"zc12345", L"brsv2"},  // "zc" is the report's affair
      {L"abc_def.exe", L"abc", L"def"},                             // no folder
      {L"C:\\my games\\a b_c d.exe", L"a b", L"c"},  // folder spaces never count; last space cuts
      {L"C:\\dl.d\\noext", L"noext", L""},           // a "." in the folder is not an extension
      {L"C:\\dl\\x_.exe", L"x", L""},
      {L"C:\\dl\\", L"", L""},
      {L"", L"", L""},
      {L"C:\\dl\\\u5f20\u4e09_\u6e38\u620f.exe", L"\u5f20\u4e09", L"\u6e38\u620f"},
  };
  for (const NameCase& c : cases) {
    const installer::InstallerIdentity id = installer::IdentityFromModulePath(c.path);
    EXPECT_EQ(id.uid, c.uid) << "path: " << testing::PrintToString(std::wstring(c.path));
    EXPECT_EQ(id.filename, c.filename) << "path: " << testing::PrintToString(std::wstring(c.path));
  }
}

}  // namespace
