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

namespace {

TEST(InstallRules, OnlyAbsoluteFoldersRootAnInstallation) {
  const struct {
    const wchar_t* path;
    bool absolute;
  } cases[] = {
      {L"C:\\Users\\a\\AppData\\Roaming", true},
      {L"d:\\", true},
      {L"\\\\server\\share\\AppData", true},
      {L"\\\\server\\share", true},
      {L"", false},
      {L"\\", false},          // the current drive's root
      {L"\\gamenest", false},  // what an unresolved folder used to give
      {L"C:", false},          // the current folder of drive C
      {L"C:AppData", false},
      {L"AppData\\Roaming", false},
      {L"1:\\x", false},
      {L"C:/Users", false},
      {L"C:\\Users\\..\\..\\x", false},
      {L"C:\\Users\\.\\x", false},
      {L"C:\\Users\\\\x", false},
      {L"C:\\a:b", false},  // a stream
      {L"C:\\a*", false},
      {L"\\\\?\\C:\\x", false},  // device paths
      {L"\\\\.\\pipe\\x", false},
      {L"\\\\server", false},
      {L"\\\\server\\", false},
      {L"\\\\\\share", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installer::IsAbsoluteFolder(c.path), c.absolute) << std::wstring(c.path).c_str();
  }
}

TEST(InstallRules, AnInterruptedFirstInstallStaysOneUntilARunCompletes) {
  const struct {
    const char* what;
    bool marker_found;
    const char* marker;
    bool client_present;
    bool first;
  } cases[] = {
      {"nothing there", false, "", false, true},
      {"a completed install", false, "", true, false},
      {"a first install stopped after the swap", true, "first install\r\n", true, true},
      {"a first install stopped before the swap", true, "first install\r\n", false, true},
      {"a re-install stopped", true, "re-install\r\n", true, false},
      {"a marker cut short, client there", true, "", true, false},
      {"a marker cut short, no client", true, "fir", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installer::IsFirstInstall(c.marker_found, c.marker, c.client_present), c.first)
        << c.what;
  }
}

}  // namespace
