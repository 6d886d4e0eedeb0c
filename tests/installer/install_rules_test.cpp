// The installer's small rules: identifiers from its file name, the system
// version decisions.
#include "installer/install_rules.h"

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

using installer::OsVersion;

struct VersionCase {
  const char* system;
  OsVersion version;
  bool windows7;
  bool pin_allowed;
};

// What each system reports to a program whose manifest lists no supported
// systems: Windows 8 and later all say 6.2.
TEST(OsVersionRules, PinsOnWindows7Only) {
  const VersionCase cases[] = {
      {"Windows XP", {true, 2, 5, 1}, false, false},
      {"Windows Vista", {true, 2, 6, 0}, false, true},
      {"Windows 7 / Server 2008 R2", {true, 2, 6, 1}, true, true},
      {"Windows 8 and later", {true, 2, 6, 2}, false, true},
      {"Windows 8.1 told the truth", {true, 2, 6, 3}, false, true},
      {"Windows 10 with a supportedOS list", {true, 2, 10, 0}, false, true},
      {"query failed", {false, 2, 6, 1}, false, false},
      {"not an NT platform", {true, 1, 6, 1}, false, true},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(installer::IsWindows7(c.version), c.windows7) << c.system;
    EXPECT_EQ(installer::PinAllowedByVersion(c.version), c.pin_allowed) << c.system;
  }
}

TEST(EstimatedSize, WholeKibibytesRoundedUpWithinTheValue) {
  const struct {
    uint64_t bytes;
    uint32_t kib;
  } cases[] = {{0, 0},
               {1, 1},
               {1024, 1},
               {1025, 2},
               {300ull * 1024 * 1024 + 1, 300 * 1024 + 1},
               {4096ull * 1024 * 1024 * 1024 - 1024, UINT32_MAX},
               {UINT64_MAX, UINT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(installer::EstimatedSizeKiB(c.bytes), c.kib) << c.bytes;
}

}  // namespace
