#include "installer/uninstaller/uninstall_plan.h"

#include <gtest/gtest.h>

#include "installer/uninstaller/path_rules.h"

namespace {

using uninstaller::StepKind;

TEST(PathRules, NormalizesOnlyPlainLocalPaths) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;  // nullptr: refused
  } cases[] = {
      {L"C:\\a\\b", L"C:\\a\\b"},
      {L"c:/a//b\\", L"C:\\a\\b"},
      {L"C:\\", L"C:\\"},
      {L"C:\\a b\\x&y.lnk", L"C:\\a b\\x&y.lnk"},
      {L"C:\\a\\..\\b", nullptr},
      {L"C:\\a\\.\\b", nullptr},
      {L"C:\\a\\b.", nullptr},     // Windows would trim the dot
      {L"C:\\a\\b \\c", nullptr},  // and the space
      {L"C:\\a\\f:stream", nullptr},
      {L"C:\\a\\*", nullptr},
      {L"\\\\server\\share\\a", nullptr},
      {L"\\\\?\\C:\\a", nullptr},
      {L"C:a\\b", nullptr},
      {L"a\\b", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    auto got = uninstaller::NormalizeLocalPath(c.in);
    if (c.out) {
      ASSERT_TRUE(got.has_value()) << testing::PrintToString(std::wstring(c.in));
      EXPECT_EQ(*got, c.out);
    } else {
      EXPECT_FALSE(got.has_value()) << testing::PrintToString(std::wstring(c.in));
    }
  }
}

TEST(PathRules, InsideMeansStrictlyBelow) {
  const struct {
    const wchar_t* path;
    const wchar_t* root;
    bool inside;
  } cases[] = {
      {L"C:\\R\\a", L"C:\\R", true},
      {L"c:\\r\\A", L"C:\\R\\", true},  // case does not matter
      {L"C:\\R", L"C:\\R", false},      // the root itself
      {L"C:\\R\\", L"C:\\R", false},
      {L"C:\\Rx\\a", L"C:\\R", false},  // a sibling sharing the prefix
      {L"C:\\R\\..\\x", L"C:\\R", false},
      {L"D:\\R\\a", L"C:\\R", false},
      {L"C:\\R\\a", L"", false},  // no root, nothing inside
      {L"C:\\x", L"C:\\", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uninstaller::IsStrictlyInside(c.path, c.root), c.inside)
        << testing::PrintToString(std::wstring(c.path)) << " in "
        << testing::PrintToString(std::wstring(c.root));
  }
}

const uninstaller::UninstallPlaces kPlaces = {
    L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2",
    L"C:\\users\\p\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", L"C:\\users\\p\\Desktop"};
const std::wstring kInstall = L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\";
const std::wstring kGroup =
    L"C:\\users\\p\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Brisvane";

struct Expected {
  StepKind kind;
  std::wstring target;
};

TEST(UninstallPlan, ActsOnWhatAnInstallationListsInItsOrder) {
  const installer::UninstallItems items = {
      {L"Brisvane.lnk", 6},
      {kGroup + L"\\Brisvane\\Brisvane.lnk", 3},
      {kGroup + L"\\Brisvane", 4},
      {kGroup, 4},
      {L"C:\\users\\p\\Desktop\\Brisvane.lnk", 3},
      {L"brsvgw2", 9},
      {kInstall + L"orvelbrsvgw.exe", 3},
      {kInstall + L"cef", 4},
      {L"Brisvane", 5},
      {L"brsv2", 7},
      {L"zc1", 8},
      {L"BRSVGW2", 10},
  };
  const std::wstring folder = kInstall.substr(0, kInstall.size() - 1);
  const std::vector<Expected> expected = {
      {StepKind::kUnpinFromTaskbar, folder + L"\\Brisvane.lnk"},  // while the link is there
      {StepKind::kDeleteFile, folder + L"\\Brisvane.lnk"},
      {StepKind::kDeleteFile, kGroup + L"\\Brisvane\\Brisvane.lnk"},
      {StepKind::kDeleteEmptyFolder, kGroup + L"\\Brisvane"},  // never a start-menu tree
      {StepKind::kDeleteEmptyFolder, kGroup},
      {StepKind::kDeleteFile, L"C:\\users\\p\\Desktop\\Brisvane.lnk"},
      {StepKind::kDeleteUninstallKey, L"brsvgw2"},
      {StepKind::kDeleteFile, folder + L"\\orvelbrsvgw.exe"},
      {StepKind::kDeleteTree, folder + L"\\cef"},
  };
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(items, kPlaces);
  ASSERT_EQ(plan.steps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plan.steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(plan.steps[i].target, expected[i].target) << i;
  }
  EXPECT_TRUE(plan.remove_install_folder);
  EXPECT_TRUE(plan.refused.empty());
}

TEST(UninstallPlan, RefusesEverythingOutsideTheInstallationsPlaces) {
  const installer::UninstallItems hostile = {
      {L"C:\\windows\\system32\\kernel32.dll", 3},
      {L"C:\\users\\p\\Documents", 4},
      {L"C:\\users\\p\\Desktop", 4},                       // the desktop itself
      {kPlaces.start_menu + L"\\Programs\\..\\..\\x", 3},  // climbs out
      {kPlaces.install_folder, 4},                         // type 4 may not take the whole folder
      {L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2x\\a", 3},
      {L"..\\Brisvane.lnk", 6},
      {L"brsvgw2\\..\\..\\Run", 9},
      {L"other", 10},  // not this install folder's name
      {L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\a", 42},  // unknown type
  };
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(hostile, kPlaces);
  EXPECT_TRUE(plan.steps.empty());
  EXPECT_FALSE(plan.remove_install_folder);
  EXPECT_EQ(plan.refused.size(), hostile.size());
}

TEST(UninstallPlan, WithoutASoundInstallFolderNothingIsOurs) {
  for (const wchar_t* folder : {L"", L"C:\\", L"relative\\brsvgw2"}) {
    uninstaller::UninstallPlaces places = kPlaces;
    places.install_folder = folder;
    const uninstaller::UninstallPlan plan =
        uninstaller::PlanUninstall({{L"C:\\users\\p\\Desktop\\Brisvane.lnk", 3}}, places);
    EXPECT_TRUE(plan.steps.empty()) << testing::PrintToString(std::wstring(folder));
  }
}

}  // namespace
