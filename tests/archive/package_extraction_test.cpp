// The Win32 side of package extraction: the carried resource, the reader's
// operations and the refusals of ExtractArchive. Built twice: with the
// resource ALLNEED/129 (language 2052) and, for the missing-resource case,
// without it (ORVEL_NO_PACKAGE_RESOURCE).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "installer/archive/package_extraction.h"

namespace {

// Gives "<missing>" when the file cannot be opened, so a test can tell an absent file from an
// empty one, which gives "". The share mode admits other readers only, so a file that another
// handle has open for writing also counts as missing.
std::string ReadBytes(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Replaces the content of an existing file, since CREATE_ALWAYS truncates. The attribute prevents
// an unused-function warning in the build without the resource, where no test calls this.
[[maybe_unused]] bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return written == bytes.size();
}

// A fresh folder under the temporary folder, ending with "\".
std::wstring FreshFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int counter = 0;
  // The process id separates parallel runs and the counter separates calls within one run: process
  // 812 gets "archive-test-812-1\", then "archive-test-812-2\".
  const std::wstring folder = std::wstring(temp) + L"archive-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

const std::wstring kFixture = ORVEL_PACKAGE_FIXTURE;

#ifdef ORVEL_NO_PACKAGE_RESOURCE

// Saving answers true even without the resource and must still create the file: ReadBytes would
// give "<missing>", not "", if none were there.
TEST(PackageResource, MissingResourceLeavesAnEmptyFile) {
  const std::wstring saved = FreshFolder() + L"package.tmp";
  ASSERT_TRUE(SavePackageArchive(saved));
  EXPECT_EQ(ReadBytes(saved), "");
}

#else

TEST(PackageResource, RoundTripsThroughSaveAndExtract) {
  // Carried as the installer carries it: type "ALLNEED", id 129, language 2052.
  ASSERT_NE(FindResourceExW(nullptr, L"ALLNEED", MAKEINTRESOURCEW(129),
                            MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
            nullptr);
  const std::wstring folder = FreshFolder();
  const std::wstring saved = folder + L"package.tmp";
  ASSERT_TRUE(SavePackageArchive(saved));
  const std::string bytes = ReadBytes(saved);
  ASSERT_EQ(bytes.size(), ReadBytes(kFixture).size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both archives.
  EXPECT_TRUE(bytes == ReadBytes(kFixture));

  ArchiveExtraction extraction;
  // Neither of these two levels exists yet, so the extraction has to create them.
  const std::wstring target = folder + L"gamenest\\brsvgw2\\";
  ASSERT_TRUE(ExtractArchive(target, extraction, saved));
  ASSERT_NE(extraction.archive, nullptr);
  EXPECT_EQ(extraction.result, 0u);
  // After the walk, entry still describes the last of the fixture's three entries, index 2
  // counting from 0.
  EXPECT_EQ(std::wstring(extraction.entry.name), L"devurevuveZE.exe");
  EXPECT_EQ(extraction.entry.index, 2);
  EXPECT_EQ(ReadBytes(target + L"readme.txt"), "package fixture\r\n");
  EXPECT_EQ(ReadBytes(target + L"bin\\tool.dll").size(), 40000u);
  EXPECT_EQ(ReadBytes(target + L"devurevuveZE.exe").size(), 70002u);
}

TEST(PackageResource, ReplacesAStaleFileOrSaysItCannot) {
  const std::wstring saved = FreshFolder() + L"package.tmp";
  // Windows refuses to overwrite a read-only file (Wine run as root would
  // not): the stale one is removed first either way.
  ASSERT_TRUE(WriteBytes(saved, "stale"));
  ASSERT_TRUE(SetFileAttributesW(saved.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SavePackageArchive(saved));
  EXPECT_TRUE(ReadBytes(saved) == ReadBytes(kFixture));

  // One that another program holds is neither removed nor taken for ours.
  ASSERT_TRUE(WriteBytes(saved, "stale"));
  // This handle shares reading only, so Windows refuses a deletion or a write while it is open.
  // The save has to report false and "stale" has to survive.
  HANDLE held =
      CreateFileW(saved.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SavePackageArchive(saved));
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(saved), "stale");
}

// Saving does not create parent folders: "missing" does not exist under the fresh folder, so the
// file cannot be created.
TEST(PackageResource, FailsOnlyWhenTheFileCannotBeCreated) {
  EXPECT_FALSE(SavePackageArchive(FreshFolder() + L"missing\\package.tmp"));
}

TEST(ArchiveReader, OperationsAndTheirCodes) {
  ArchiveReader reader;
  ArchiveEntry entry;
  EXPECT_EQ(reader.GetEntry(-1, &entry), archive::kBadArguments);  // not open
  // A failed Open leaves the reader closed, so the next Open can succeed. Once open, a further
  // Open is refused and the archive stays usable.
  EXPECT_EQ(reader.Open(FreshFolder() + L"none.zip"), archive::kNoFile);
  ASSERT_EQ(reader.Open(kFixture), archive::kOk);
  EXPECT_EQ(reader.Open(kFixture), archive::kAlreadyOpen);

  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  std::wstring expected_base = current;
  // GetCurrentDirectoryW ends its answer with a backslash only at a drive root such as C:\, while
  // the base folder ends with a separator.
  if (expected_base.back() != L'\\') expected_base += L'\\';
  EXPECT_EQ(reader.base_folder(), expected_base);
  EXPECT_EQ(reader.SetBaseFolder(L"C:\\some\\where"), archive::kOk);
  EXPECT_EQ(reader.base_folder(), L"C:\\some\\where\\");
  EXPECT_EQ(reader.SetBaseFolder(L"C:\\some/where/"), archive::kOk);
  EXPECT_EQ(reader.base_folder(), L"C:\\some/where/");

  // Index -1 asks about the archive as a whole: index then holds the entry count, 3, and the other
  // fields are empty.
  ASSERT_EQ(reader.GetEntry(-1, &entry), archive::kOk);
  EXPECT_EQ(entry.index, 3);
  EXPECT_EQ(entry.name[0], L'\0');
  EXPECT_EQ(entry.attributes | entry.uncompressed_size | entry.compressed_size |
                entry.last_write.dwLowDateTime | entry.creation.dwHighDateTime,
            0u);
  // Valid entries are 0 to 2, so 3 is the first index past the end and -2 the first below the
  // special -1.
  for (int32_t bad : {-2, 3, INT32_MAX}) {
    EXPECT_EQ(reader.GetEntry(bad, &entry), archive::kBadArguments) << bad;
    EXPECT_EQ(reader.ExtractEntry(bad, L"x"), archive::kBadArguments) << bad;
  }
  ASSERT_EQ(reader.GetEntry(1, &entry), archive::kOk);
  EXPECT_EQ(std::wstring(entry.name), L"bin/tool.dll");
  EXPECT_EQ(entry.attributes, 0x20u);
  EXPECT_EQ(entry.uncompressed_size, 40000);
  EXPECT_GT(entry.compressed_size, 0);
  // 2024-02-29 23:59:58 local, whatever the zone: the three times agree.
  EXPECT_EQ(CompareFileTime(&entry.creation, &entry.last_write), 0);
  SYSTEMTIME local;
  FILETIME local_time;
  // last_write is in UTC and is converted first; the digits are then packed into one number, 2024
  // * 10000 + 2 * 100 + 29 = 20240229.
  FileTimeToLocalFileTime(&entry.last_write, &local_time);
  FileTimeToSystemTime(&local_time, &local);
  EXPECT_EQ(local.wYear * 10000 + local.wMonth * 100 + local.wDay, 20240229);
  EXPECT_EQ(local.wHour * 10000 + local.wMinute * 100 + local.wSecond, 235958);

  const std::wstring folder = FreshFolder();
  ASSERT_EQ(reader.SetBaseFolder(folder), archive::kOk);
  // The second argument names the output under the base folder. A name that climbs out of it is
  // refused, and the next check makes sure no file appeared there.
  EXPECT_EQ(reader.ExtractEntry(0, L"..\\escaped.txt"), archive::kUnsafeName);
  EXPECT_EQ(ReadBytes(folder + L"..\\escaped.txt"), "<missing>");
  EXPECT_EQ(reader.ExtractEntry(0, L"renamed.txt"), archive::kOk);
  EXPECT_EQ(ReadBytes(folder + L"renamed.txt"), "package fixture\r\n");
  EXPECT_EQ(reader.Close(), archive::kOk);
  EXPECT_EQ(reader.GetEntry(0, &entry), archive::kBadArguments);
}

TEST(ArchiveReader, FileInUseKeepsItsContent) {
  const std::wstring folder = FreshFolder();
  ASSERT_TRUE(WriteBytes(folder + L"readme.txt", "old"));
  // A share mode of 0 blocks other opens, so the entry cannot be written. The old content must
  // survive the failed call, and the same call succeeds once the handle is closed.
  HANDLE held = CreateFileW((folder + L"readme.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ArchiveReader reader;
  ASSERT_EQ(reader.Open(kFixture), archive::kOk);
  ASSERT_EQ(reader.SetBaseFolder(folder), archive::kOk);
  EXPECT_EQ(reader.ExtractEntry(0, L"readme.txt"), archive::kNoFile);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(folder + L"readme.txt"), "old");
  EXPECT_EQ(reader.ExtractEntry(0, L"readme.txt"), archive::kOk);
  EXPECT_EQ(ReadBytes(folder + L"readme.txt"), "package fixture\r\n");
}

TEST(ExtractArchive, RefusesBeforeTheWalk) {
  const std::wstring folder = FreshFolder();
  // 300 bytes are more than the 22 of a ZIP end record, so the refusal cannot rest on the file
  // being too short.
  ASSERT_TRUE(WriteBytes(folder + L"foreign.zip", std::string(300, 'x')));
  struct Case {
    const char* what;
    std::wstring target;
    std::wstring archive;
  };
  const Case cases[] = {
      {"empty target", L"", kFixture},
      {"empty archive path", folder + L"out", L""},
      {"missing archive", folder + L"out", folder + L"none.zip"},
      {"no ZIP archive", folder + L"out", folder + L"foreign.zip"},
  };
  for (const Case& c : cases) {
    ArchiveExtraction extraction;
    EXPECT_FALSE(ExtractArchive(c.target, extraction, c.archive)) << c.what;
    EXPECT_EQ(extraction.archive, nullptr) << c.what;
  }
}

#endif

}  // namespace
