// The uninstaller's removals against the real file system.
#include <windows.h>

#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/scoped.h"
#include "installer/uninstaller/uninstall_actions.h"

namespace {

using uninstaller::PlannedStep;
using uninstaller::StepKind;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Write(const std::wstring& path) {
  platform::ScopedHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(h) << GetLastError();
}

// Removes what a test leaves, links themselves and never what they lead to.
void Clean(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(path.c_str());
    return;
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") Clean(path + L"\\" + name);
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
  }
  RemoveDirectoryW(path.c_str());
}

class UninstallActions : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    base_ = std::wstring(temp) + L"orvel-unists-" + std::to_wstring(GetCurrentProcessId());
    place_ = base_ + L"\\place";
    outside_ = base_ + L"\\outside";
    for (const std::wstring& folder : {base_, place_, outside_}) {
      ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    }
  }
  void TearDown() override { Clean(base_); }

  PlannedStep Step(StepKind kind, const std::wstring& below) {
    return {kind, place_ + L"\\" + below, place_};
  }

  std::wstring base_, place_, outside_;
};

TEST_F(UninstallActions, RemovesTreesAndFilesAndReportsWhatIsLeft) {
  CreateDirectoryW((place_ + L"\\tree").c_str(), nullptr);
  CreateDirectoryW((place_ + L"\\tree\\sub").c_str(), nullptr);
  Write(place_ + L"\\tree\\sub\\deep.txt");
  Write(place_ + L"\\tree\\read-only.txt");
  SetFileAttributesW((place_ + L"\\tree\\read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  Write(place_ + L"\\file.txt");
  CreateDirectoryW((place_ + L"\\group").c_str(), nullptr);
  Write(place_ + L"\\group\\notes.txt");
  // Gone already or kept on purpose: nothing to report.
  EXPECT_TRUE(uninstaller::CarryOutSteps(
      {Step(StepKind::kDeleteTree, L"tree"), Step(StepKind::kDeleteFile, L"file.txt"),
       Step(StepKind::kDeleteFile, L"never-made.txt"), Step(StepKind::kDeleteTree, L"never\\made"),
       Step(StepKind::kDeleteEmptyFolder, L"group")}));
  EXPECT_FALSE(Exists(place_ + L"\\tree"));
  EXPECT_FALSE(Exists(place_ + L"\\file.txt"));
  EXPECT_TRUE(Exists(place_ + L"\\group\\notes.txt"));

  // A file in use stays, and the folder holding it; the rest goes.
  CreateDirectoryW((place_ + L"\\tree").c_str(), nullptr);
  Write(place_ + L"\\tree\\in-use.txt");
  Write(place_ + L"\\tree\\free.txt");
  platform::ScopedHandle in_use(CreateFileW((place_ + L"\\tree\\in-use.txt").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(in_use);
  EXPECT_FALSE(uninstaller::CarryOutSteps({Step(StepKind::kDeleteTree, L"tree")}));
  EXPECT_TRUE(Exists(place_ + L"\\tree\\in-use.txt"));
  EXPECT_FALSE(Exists(place_ + L"\\tree\\free.txt"));
  // A kind that does not match what is there is not removed.
  EXPECT_FALSE(uninstaller::CarryOutSteps({Step(StepKind::kDeleteFile, L"tree")}));
  in_use.Reset();
  EXPECT_TRUE(uninstaller::CarryOutSteps({Step(StepKind::kDeleteTree, L"tree")}));
  EXPECT_FALSE(Exists(place_ + L"\\tree"));
}

TEST_F(UninstallActions, TellsWhatAQuickRetryCanRemoveFromWhatChangedForGood) {
  // Changed since the install: a folder where a file was made, a file
  // where a folder was; and a file in use in a tree.
  CreateDirectoryW((place_ + L"\\config.ini").c_str(), nullptr);
  Write(place_ + L"\\config.ini\\mine.txt");
  Write(place_ + L"\\cef_temp");
  CreateDirectoryW((place_ + L"\\cef").c_str(), nullptr);
  Write(place_ + L"\\cef\\in-use.dll");
  Write(place_ + L"\\cef\\free.dll");
  platform::ScopedHandle in_use(CreateFileW((place_ + L"\\cef\\in-use.dll").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(in_use);
  const std::vector<PlannedStep> steps = {Step(StepKind::kDeleteFile, L"config.ini"),
                                          Step(StepKind::kDeleteTree, L"cef_temp"),
                                          Step(StepKind::kDeleteTree, L"cef")};
  uninstaller::StepsOutcome outcome = uninstaller::CarryOutSteps(steps);
  EXPECT_FALSE(outcome);
  // Each named once, where the reason is: the held file, not its folder.
  EXPECT_EQ(outcome.held, std::vector<std::wstring>{place_ + L"\\cef\\in-use.dll"});
  EXPECT_EQ(outcome.changed,
            (std::vector<std::wstring>{place_ + L"\\config.ini", place_ + L"\\cef_temp"}));
  EXPECT_TRUE(Exists(place_ + L"\\config.ini\\mine.txt"));
  EXPECT_TRUE(Exists(place_ + L"\\cef_temp"));
  EXPECT_FALSE(Exists(place_ + L"\\cef\\free.dll"));

  // Released, the retry removes what was held; the changed things stay so.
  in_use.Reset();
  outcome = uninstaller::CarryOutSteps(steps);
  EXPECT_TRUE(outcome.held.empty());
  EXPECT_EQ(outcome.changed.size(), 2u);
  EXPECT_FALSE(Exists(place_ + L"\\cef"));
}

// A junction, as any user may make one: an empty folder turned into a mount
// point through its reparse data.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  platform::ScopedHandle h(CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
  if (!h) return false;
  const std::wstring substitute = L"\\??\\" + target;
  const WORD name_bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  // Tag, data length, reserved; then four offsets/lengths and the names.
  std::vector<BYTE> data(16 + name_bytes + 2 * sizeof(wchar_t));
  const WORD data_length = static_cast<WORD>(data.size() - 8);
  const WORD header[] = {0, name_bytes, static_cast<WORD>(name_bytes + sizeof(wchar_t)), 0};
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  memcpy(&data[0], &tag, 4);
  memcpy(&data[4], &data_length, 2);
  memcpy(&data[8], header, sizeof(header));
  memcpy(&data[16], substitute.c_str(), name_bytes);
  DWORD returned = 0;
  return DeviceIoControl(h.get(), FSCTL_SET_REPARSE_POINT, data.data(),
                         static_cast<DWORD>(data.size()), nullptr, 0, &returned, nullptr);
}

// Wine 8 makes no link here (FSCTL_SET_REPARSE_POINT is not supported,
// CreateSymbolicLinkW succeeds and creates nothing), so this runs on Windows
// only; under Wine the e2e tests plant Unix symlinks, which Wine follows even
// when asked not to.
TEST_F(UninstallActions, NeverReachesThroughALinkAtAnyComponent) {
  CreateDirectoryW((outside_ + L"\\tree").c_str(), nullptr);
  Write(outside_ + L"\\tree\\victim.txt");
  Write(outside_ + L"\\victim.txt");
  CreateDirectoryW((place_ + L"\\cef").c_str(), nullptr);
  if (!MakeJunction(place_ + L"\\first", outside_ + L"\\tree") ||
      !MakeJunction(place_ + L"\\cef\\middle", outside_ + L"\\tree")) {
    GTEST_SKIP() << "no junctions here (Wine)";
  }
  // A file link needs a right not every user has.
  const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const std::wstring last = place_ + L"\\last.txt";
  const bool file_link =
      CreateSymbolicLinkW(last.c_str(), (outside_ + L"\\victim.txt").c_str(), unprivileged) &&
      (GetFileAttributesW(last.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
  // Through a link: not removed, reported.
  EXPECT_FALSE(uninstaller::CarryOutSteps({Step(StepKind::kDeleteFile, L"first\\victim.txt")}));
  EXPECT_FALSE(
      uninstaller::CarryOutSteps({Step(StepKind::kDeleteFile, L"cef\\middle\\victim.txt")}));
  // The link itself: removed, never what it leads to.
  EXPECT_TRUE(uninstaller::CarryOutSteps(
      {Step(StepKind::kDeleteTree, L"first"), Step(StepKind::kDeleteTree, L"cef")}));
  EXPECT_FALSE(Exists(place_ + L"\\first"));
  EXPECT_FALSE(Exists(place_ + L"\\cef"));
  if (file_link) {
    EXPECT_TRUE(uninstaller::CarryOutSteps({Step(StepKind::kDeleteFile, L"last.txt")}));
    EXPECT_FALSE(Exists(last));
  }
  EXPECT_TRUE(Exists(outside_ + L"\\tree\\victim.txt"));
  EXPECT_TRUE(Exists(outside_ + L"\\victim.txt"));
}

}  // namespace
