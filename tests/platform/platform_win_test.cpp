// The Win32 half of the platform layer under Wine: the ANSI code page (run
// once in the prefix's default locale, 1252, and once in code page 936), the
// program's path, folder trees and whole files.
#include <windows.h>

#include <string>

#include "gtest/gtest.h"
#include "platform/win/code_page.h"
#include "platform/win/files.h"
#include "tests/lib/testkit/program.h"

namespace platform {
namespace {

TEST(CodePage, ConvertsBothWaysInTheSystemCodePage) {
  EXPECT_EQ(AnsiToWide(""), L"");
  EXPECT_EQ(WideToAnsi(L""), "");
  EXPECT_EQ(AnsiToWide("plain 1"), L"plain 1");
  // No terminating zero is added, and a zero inside is kept.
  EXPECT_EQ(WideToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
  const UINT acp = GetACP();
  wchar_t expected_acp[16] = {};
  if (GetEnvironmentVariableW(L"ORVEL_EXPECT_ACP", expected_acp, 16) > 0) {
    ASSERT_EQ(std::to_wstring(acp), expected_acp) << "the locale did not reach Wine";
  }
  if (acp == 936) {
    EXPECT_EQ(AnsiToWide("\xB2\xE2\xCA\xD4"), L"\u6d4b\u8bd5");
    EXPECT_EQ(WideToAnsi(L"\u6d4b\u8bd5"), "\xB2\xE2\xCA\xD4");
  } else if (acp == 1252) {
    EXPECT_EQ(AnsiToWide("\xE9\x80"), L"\u00e9\u20ac");
    EXPECT_EQ(WideToAnsi(L"\u00e9\u20ac"), "\xE9\x80");
    // A character the code page cannot hold becomes the system's default.
    EXPECT_EQ(WideToAnsi(L"\u6d4b"), "?");
  } else {
    GTEST_SKIP() << "no expectations for code page " << acp;
  }
}

// A fresh folder under the temporary folder, removed with what is in it.
class Scratch {
 public:
  Scratch() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[MAX_PATH] = {};
    GetTempFileNameW(temp, L"plf", 0, name);
    DeleteFileW(name);
    CreateDirectoryW(name, nullptr);
    path_ = std::wstring(name) + L"\\";
  }
  ~Scratch() { Remove(path_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::wstring& path() const { return path_; }

 private:
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(folder + name + L"\\");
        } else {
          SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW((folder + name).c_str());
        }
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }
  std::wstring path_;
};

TEST(ModulePath, IsThisProgramsFullPath) {
  const std::wstring path = ModulePath();
  const std::wstring expected = testkit::ModulePath();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(path, expected);
  EXPECT_TRUE(PathExists(path));
  EXPECT_FALSE(IsFolder(path));
  EXPECT_TRUE(IsFolder(path.substr(0, path.rfind(L'\\'))));
}

TEST(FolderTree, MakesEveryMissingLevelTopDown) {
  Scratch scratch;
  const std::wstring& base = scratch.path();
  // Either separator, doubled ones and a trailing one.
  for (const wchar_t* tree : {L"sub/dir/", L"a\\b", L"c//d/", L"e\\f/g\\"}) {
    EXPECT_TRUE(CreateFolderTree(base + tree)) << tree;
    EXPECT_TRUE(IsFolder(base + tree)) << tree;
  }
  EXPECT_TRUE(IsFolder(base + L"e\\f"));
  EXPECT_TRUE(CreateFolderTree(base + L"sub/dir/")) << "a tree that is there already";
  EXPECT_FALSE(PathExists(base + L"none"));
}

TEST(FolderTree, TakesLevelsBeforeTheOffsetAsGiven) {
  Scratch scratch;
  const std::wstring missing = scratch.path() + L"missing\\";
  // Only levels ending at or after the offset are made: under a missing
  // parent nothing can be.
  EXPECT_FALSE(CreateFolderTree(missing + L"x\\y", missing.size()));
  EXPECT_FALSE(PathExists(missing));
  EXPECT_TRUE(CreateFolderTree(missing + L"x\\y", missing.size() - 1));
  EXPECT_TRUE(IsFolder(missing + L"x\\y"));
}

TEST(FolderTree, FailsUnderAFile) {
  Scratch scratch;
  const std::wstring file = scratch.path() + L"file";
  ASSERT_TRUE(WriteWholeFile(file, "x", FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(CreateFolderTree(file));
  EXPECT_FALSE(CreateFolderTree(file + L"\\sub"));
}

TEST(WholeFile, WritesAndReadsEveryByte) {
  Scratch scratch;
  const std::wstring path = scratch.path() + L"data.bin";
  const std::string bytes("a\0\xff\r\nz", 6);
  ASSERT_TRUE(WriteWholeFile(path, bytes, FILE_ATTRIBUTE_TEMPORARY));
  // Wine keeps no temporary attribute (Windows does); read-only shows that
  // the attributes reach the new file.
  const std::wstring locked = scratch.path() + L"locked.bin";
  ASSERT_TRUE(WriteWholeFile(locked, "x", FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(GetFileAttributesW(locked.c_str()) & FILE_ATTRIBUTE_READONLY);
  std::string read = "stale";
  ASSERT_TRUE(ReadWholeFile(path, bytes.size(), &read));
  EXPECT_EQ(read, bytes);
  // Written again, the file holds only the new bytes.
  ASSERT_TRUE(WriteWholeFile(path, "", FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(ReadWholeFile(path, 0, &read));
  EXPECT_EQ(read, "");
}

TEST(WholeFile, RefusesWhatItCannotReadWhole) {
  Scratch scratch;
  const std::wstring path = scratch.path() + L"data.bin";
  ASSERT_TRUE(WriteWholeFile(path, "12345", FILE_ATTRIBUTE_NORMAL));
  std::string read = "stale";
  EXPECT_FALSE(ReadWholeFile(path, 4, &read)) << "larger than the limit";
  EXPECT_EQ(read, "");
  EXPECT_FALSE(ReadWholeFile(scratch.path() + L"none", 100, &read));
  EXPECT_FALSE(ReadWholeFile(scratch.path(), 100, &read)) << "a folder";
  EXPECT_FALSE(WriteWholeFile(scratch.path() + L"none\\f", "x", FILE_ATTRIBUTE_NORMAL));
  // A file open without sharing cannot be replaced.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteWholeFile(path, "x", FILE_ATTRIBUTE_NORMAL));
  CloseHandle(held);
}

}  // namespace
}  // namespace platform
