// The client's Win32 glue under Wine: config.ini reading and the game title
// through the system's ANSI code page.
#include <windows.h>

#include <string>

#include "client/game_title.h"
#include "client/settings_file.h"
#include "gtest/gtest.h"
#include "platform/win/code_page.h"
#include "tests/lib/testkit/program.h"

namespace client {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t dir[MAX_PATH] = {};
    GetTempFileNameW(temp, L"cfg", 0, dir);
    DeleteFileW(dir);
    CreateDirectoryW(dir, nullptr);
    dir_ = dir;
    path_ = dir_ + L"\\config.ini";
  }
  void TearDown() override {
    DeleteFileW(path_.c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  // The file as the installer's profile writes leave it: ANSI, CRLF, no BOM.
  void Write(const std::string& bytes) {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  std::wstring dir_;
  std::wstring path_;
};

TEST_F(SettingsFileTest, ReadsUidAndFilenameOfTheInstallersFile) {
  Write(
      "[brsv2]\r\nkey=\r\nuid=12345\r\nstart=0\r\ngid=435\r\nInstall=\r\nDName=\r\n"
      "hotkey=121\r\nhotName=F10\r\nfilename=ab_c_d\r\n");
  PlayerIds ids = ReadPlayerIds(path_);
  EXPECT_EQ(ids.uid, L"12345");
  EXPECT_EQ(ids.suid, L"ab_c_d");
  EXPECT_EQ(ReadSettingsValue(path_, L"key"), L"");
  EXPECT_EQ(ReadSettingsValue(path_, L"hotName"), L"F10");
}

TEST_F(SettingsFileTest, AbsentFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(ReadPlayerIds(path_).uid, L"");  // no file
  Write("[other]\r\nuid=1\r\nfilename=2\r\n");
  PlayerIds ids = ReadPlayerIds(path_);
  EXPECT_EQ(ids.uid, L"");
  EXPECT_EQ(ids.suid, L"");
  Write("[brsv2]\r\nuid=7\r\n");
  ids = ReadPlayerIds(path_);
  EXPECT_EQ(ids.uid, L"7");
  EXPECT_EQ(ids.suid, L"");
}

TEST_F(SettingsFileTest, LongValueIsCutTo255Units) {
  Write("[brsv2]\r\nuid=" + std::string(300, 'u') + "\r\nfilename=" + std::string(255, 'f') +
        "\r\n");
  PlayerIds ids = ReadPlayerIds(path_);
  EXPECT_EQ(ids.uid, std::wstring(255, L'u'));
  EXPECT_EQ(ids.suid, std::wstring(255, L'f'));
}

TEST(SettingsFilePath, IsNextToTheExecutableWhateverTheCurrentFolder) {
  const std::wstring folder = testkit::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  SetCurrentDirectoryW(temp);
  EXPECT_EQ(SettingsFilePath(), folder + L"config.ini");
}

// The title's last step goes through the system's ANSI code page. Run once in
// the prefix's default locale (1252) and once with LANG=zh_CN.UTF-8 (936).
TEST(GameTitleSystemCodePage, DecodesPartsInTheAnsiCodePage) {
  EXPECT_EQ(GameTitleFromAddress(L"http://g/play/?m=game|S%31|Bob", platform::AnsiToWide),
            std::optional<std::wstring>(L"S1-Bob"));
  UINT acp = GetACP();
  wchar_t expected_acp[16] = {};
  if (GetEnvironmentVariableW(L"ORVEL_EXPECT_ACP", expected_acp, 16) > 0) {
    ASSERT_EQ(std::to_wstring(acp), expected_acp) << "the locale did not reach Wine";
  }
  std::optional<std::wstring> title =
      GameTitleFromAddress(L"u|%B2%E2%CA%D4|%E9", platform::AnsiToWide);
  ASSERT_TRUE(title.has_value());
  if (acp == 936) {
    // "%E9" alone is a lead byte without its trail: a replacement character.
    EXPECT_EQ(title->substr(0, 3), L"\u6d4b\u8bd5-");
    EXPECT_EQ(title->size(), 4u);
    EXPECT_NE((*title)[3], L'\u00e9');
  } else if (acp == 1252) {
    EXPECT_EQ(*title, L"\u00b2\u00e2\u00ca\u00d4-\u00e9");
  } else {
    GTEST_SKIP() << "no expectations for code page " << acp;
  }
}

}  // namespace
}  // namespace client
