/*
 * Checks the rules that keep an uninstall within what an installation makes, comparing plans built
 * from strings with the exact steps expected. The path tests fix which spellings are accepted and
 * what counts as inside a folder. PlanUninstall turns listed items into steps or refusals,
 * PlanInstallationShapes gives the steps that need no list, AddMissingSteps merges the two, and
 * KeepEntry then drops the deletion of the uninstall key. Steps fall into two lists, the closing
 * one holding what must outlast the rest. The tests share kPlaces, which names no local app data
 * folder, so download steps appear only where a test sets one.
 */
#include "installer/uninstaller/uninstall_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "installer/uninstaller/path_rules.h"

namespace {

using uninstaller::StepKind;

// An accepted path comes back in one spelling, so later code can compare text: "c:/a//b\" gains a
// capital drive letter, has its slashes turned, the doubled one merged and the last one dropped. A
// bare drive root keeps its backslash, since "C:" alone would mean something else. Dot components
// are refused, not resolved.
TEST(PathRules, NormalizesOnlyPlainDriveAndSharePaths) {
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
      {L"\\\\server\\share\\a", L"\\\\server\\share\\a"},  // a redirected profile
      {L"//server/share//a/", L"\\\\server\\share\\a"},
      {L"\\\\server\\share", L"\\\\server\\share"},
      {L"\\\\server", nullptr},
      {L"\\\\server\\\\share", nullptr},  // no empty name between server and share
      {L"\\\\\\server\\share", nullptr},
      {L"\\\\server\\share\\..\\other", nullptr},
      {L"\\\\?\\C:\\a", nullptr},
      {L"\\\\?\\UNC\\server\\share\\a", nullptr},
      {L"\\\\.\\pipe\\x", nullptr},
      {L"C:a\\b", nullptr},
      {L"a\\b", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    auto got = uninstaller::NormalizePath(c.in);
    if (c.out) {
      // This has to be an ASSERT, because the next line dereferences the optional and that is
      // undefined when it is empty.
      ASSERT_TRUE(got.has_value()) << testing::PrintToString(std::wstring(c.in));
      EXPECT_EQ(*got, c.out);
    } else {
      EXPECT_FALSE(got.has_value()) << testing::PrintToString(std::wstring(c.in));
    }
  }
}

// The match has to end at a component boundary, or "C:\Rx\a" would pass for root "C:\R". A
// trailing separator on either side changes nothing, and a path that climbs with ".." is outside
// even though its text starts with the root.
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
      {L"\\\\s\\h\\R\\a", L"\\\\s\\h\\R", true},
      {L"\\\\s\\h\\Rx", L"\\\\s\\h\\R", false},
      {L"\\\\s\\h2\\R\\a", L"\\\\s\\h\\R", false},
      {L"C:\\R\\a", L"\\\\s\\h\\R", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uninstaller::IsStrictlyInside(c.path, c.root), c.inside)
        << testing::PrintToString(std::wstring(c.path)) << " in "
        << testing::PrintToString(std::wstring(c.root));
  }
}

// FromFinalPath demands the "\\?\" prefix, so a plain "C:\a" is refused, and what follows the
// prefix must still be a drive or share path without dot components. FromModulePath also takes
// plain paths and returns them unchanged.
TEST(PathRules, ReadsTheSystemsFinalAndModulePaths) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;  // nullptr: refused
  } finals[] = {
      {L"\\\\?\\C:\\a\\b", L"C:\\a\\b"},    {L"\\\\?\\UNC\\srv\\share\\a", L"\\\\srv\\share\\a"},
      {L"\\\\?\\Volume{0b1c}\\a", nullptr}, {L"C:\\a", nullptr},
      {L"\\\\?\\C:\\a\\..\\b", nullptr},
  };
  for (const auto& c : finals) {
    auto got = uninstaller::FromFinalPath(c.in);
    // The placeholder stands for "refused" on both sides, so one comparison covers both outcomes.
    // It cannot be mistaken for a result, as Windows allows no angle brackets in file names.
    EXPECT_EQ(got.value_or(L"<none>"), c.out ? c.out : L"<none>")
        << testing::PrintToString(std::wstring(c.in));
  }
  // Wine names a program started from a share "UNC\srv\share\...".
  EXPECT_EQ(uninstaller::FromModulePath(L"UNC\\srv\\share\\u.exe"), L"\\\\srv\\share\\u.exe");
  // "UNC" is special only as the very start of the text; as a folder name below a drive it must
  // survive untouched.
  EXPECT_EQ(uninstaller::FromModulePath(L"C:\\UNC\\u.exe"), L"C:\\UNC\\u.exe");
  EXPECT_EQ(uninstaller::FromModulePath(L"\\\\srv\\share\\u.exe"), L"\\\\srv\\share\\u.exe");
}

// The three values are the install folder, the Start Menu's Programs folder and the desktop, in
// that order. local_app_data is left empty here.
const uninstaller::UninstallPlaces kPlaces = {
    L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2",
    L"C:\\users\\p\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
    L"C:\\users\\p\\Desktop"};
// Ends in a backslash, unlike kPlaces.install_folder, because listed names are built by appending
// to it. Tests that need the folder as a step's place cut off that last character.
const std::wstring kInstall = L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\";
const std::wstring kStartMenu = L"C:\\users\\p\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
const std::wstring kGroup = kStartMenu + L"\\Programs\\Brisvane";

// The place is the root that the target must lie strictly inside. It is empty for the uninstall
// key, whose target is a key name and not a path.
struct Expected {
  StepKind kind;
  std::wstring target;
  std::wstring place;
};

void ExpectSteps(const std::vector<uninstaller::PlannedStep>& steps,
                 const std::vector<Expected>& expected) {
  // A failed ASSERT leaves this helper only, and the calling test goes on. It is needed here so
  // that the loop cannot index past the end of a shorter list of steps.
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
    EXPECT_EQ(steps[i].target, expected[i].target) << i;
    EXPECT_EQ(steps[i].place, expected[i].place) << i;
  }
}

// What an installation lists, for an install folder and the user's folders.
installer::UninstallItems InstalledItems(const std::wstring& install, const std::wstring& group,
                                         const std::wstring& desktop) {
  // The install argument must end in a backslash, while group and desktop must not. The last item
  // is in capitals on purpose, to show that the install folder's name is matched without regard to
  // case.
  return {
      {L"Brisvane.lnk", 6},
      {group + L"\\Brisvane\\Brisvane.lnk", 3},
      {group + L"\\Brisvane", 4},
      {group, 4},
      {desktop + L"\\Brisvane.lnk", 3},
      {group + L"\\Brisvane\\\u5378\u8f7dBrisvane.lnk", 3},
      {L"brsvgw2", 9},
      {install + L"orvelbrsvgw.exe", 3},
      {install + L"unist", 4},
      {install + L"cef", 4},
      {L"Brisvane", 5},
      {L"brsv2", 7},
      {L"zc1", 8},
      {L"BRSVGW2", 10},
  };
}

// The fourteen items become nine steps and two closing steps. The type 6 link gives two steps,
// unpin and delete, and the remaining types 3 and 4 give one each, with unist held back for the
// closing list beside the type 9 key.
TEST(UninstallPlan, ActsOnWhatAnInstallationListsTheListAndEntryLast) {
  const std::wstring programs = kPlaces.programs;
  const std::wstring folder = kInstall.substr(0, kInstall.size() - 1);
  const std::wstring desktop = kPlaces.desktop;
  const uninstaller::UninstallPlan plan =
      uninstaller::PlanUninstall(InstalledItems(kInstall, kGroup, desktop), kPlaces);
  ExpectSteps(
      plan.steps,
      {
          {StepKind::kUnpinFromTaskbar, folder + L"\\Brisvane.lnk", folder},  // link first
          {StepKind::kDeleteFile, folder + L"\\Brisvane.lnk", folder},
          {StepKind::kDeleteFile, kGroup + L"\\Brisvane\\Brisvane.lnk", programs},
          {StepKind::kDeleteEmptyFolder, kGroup + L"\\Brisvane", programs},  // never a tree
          {StepKind::kDeleteEmptyFolder, kGroup, programs},
          {StepKind::kDeleteFile, desktop + L"\\Brisvane.lnk", desktop},
          {StepKind::kDeleteFile, kGroup + L"\\Brisvane\\\u5378\u8f7dBrisvane.lnk", programs},
          {StepKind::kDeleteFile, folder + L"\\orvelbrsvgw.exe", folder},
          {StepKind::kDeleteTree, folder + L"\\cef", folder},
      });
  // A second attempt needs the list and the entry: they go once all else has.
  ExpectSteps(plan.closing_steps, {{StepKind::kDeleteTree, folder + L"\\unist", folder},
                                   {StepKind::kDeleteUninstallKey, L"brsvgw2", L""}});
  // Type 10 adds no step; it sets this flag once its name matches the last component of the
  // install folder.
  EXPECT_TRUE(plan.remove_install_folder);
  // Types 5, 7 and 8 lead to no step here, yet they do not count as refused either.
  EXPECT_TRUE(plan.refused.empty());
}

TEST(UninstallPlan, AcceptsAProfileOnAShareInTheFormTheInstallerWroteIt) {
  const uninstaller::UninstallPlaces places = {L"\\\\srv\\home$\\p\\AppData\\gamenest\\brsvgw2",
                                               L"\\\\srv\\home$\\p\\Start Menu\\Programs",
                                               L"\\\\srv\\home$\\p\\Desktop"};
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(
      InstalledItems(L"\\\\srv\\home$\\p\\AppData\\gamenest\\brsvgw2\\",
                     L"\\\\srv\\home$\\p\\Start Menu\\Programs\\Brisvane",
                     L"\\\\srv\\home$\\p\\Desktop"),
      places);
  EXPECT_TRUE(plan.refused.empty());
  // The same counts as for the drive paths: a profile on a share must lose no item and gain no
  // refusal.
  EXPECT_EQ(plan.steps.size(), 9u);
  EXPECT_EQ(plan.closing_steps.size(), 2u);
  EXPECT_TRUE(plan.remove_install_folder);
}

TEST(UninstallPlan, RefusesEveryShapeTheInstallerNeverWrites) {
  const std::wstring startup = kStartMenu + L"\\Programs\\Startup";
  // The type decides which rule a name meets: 3 is a file, 4 a folder, 6 a link in the install
  // folder given by bare name, 9 the uninstall key and 10 the install folder's own name. Most rows
  // are close to an accepted shape and miss it in one respect, so a loosened rule shows up as an
  // extra step.
  const installer::UninstallItems hostile = {
      {L"C:\\windows\\system32\\kernel32.dll", 3},
      {L"C:\\users\\p\\Documents", 4},
      {L"C:\\users\\p\\Desktop", 4},             // the desktop itself
      {L"C:\\users\\p\\Desktop\\mine.txt", 3},   // not the desktop link
      {L"C:\\users\\p\\Desktop\\Other.lnk", 3},  // another program's
      {L"C:\\users\\p\\Desktop\\sub\\Brisvane.lnk", 3},
      {startup + L"\\Brisvane.lnk", 3},  // the user's StartUp folder
      {startup, 4},
      {kStartMenu + L"\\Programs\\Other\\Other.lnk", 3},  // another group
      {kStartMenu + L"\\Programs\\Other", 4},
      {kStartMenu + L"\\Brisvane.lnk", 3},     // outside the group
      {kGroup + L"\\Brisvane\\notes.txt", 3},  // the group holds links only
      {kGroup + L"\\Brisvane\\deeper\\x.lnk", 3},
      {kGroup + L"\\Other", 4},
      {kStartMenu + L"\\Programs\\..\\..\\x", 3},  // climbs out
      {kPlaces.install_folder, 4},                 // type 4 may not take the whole folder
      {L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2x\\a", 3},
      {L"\\\\srv\\share\\gamenest\\brsvgw2\\a", 3},  // a share is not this drive folder
      {L"..\\Brisvane.lnk", 6},
      {L"orvelbrsvgw.exe", 6},  // the shell's verb would start it
      {L"unists.exe", 6},
      {L"Other.lnk", 6},
      {L"brsvgw2\\..\\..\\Run", 9},
      {L"OtherGame", 9},  // another program's entry
      {L"other", 10},     // not this install folder's name
      {L"C:\\users\\p\\AppData\\Roaming\\gamenest\\brsvgw2\\a", 42},  // unknown type
  };
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(hostile, kPlaces);
  EXPECT_TRUE(plan.steps.empty());
  EXPECT_TRUE(plan.closing_steps.empty());
  EXPECT_FALSE(plan.remove_install_folder);
  // Equal sizes show that each item was reported as refused, not silently skipped as types 5, 7
  // and 8 are. An item of those types added above would break this count.
  ASSERT_EQ(plan.refused.size(), hostile.size());
}

TEST(UninstallPlan, LeavesItsOwnProgramToTheEnd) {
  // Whatever the list says, the uninstaller is removed last, by itself.
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(
      {{kInstall + L"UNISTS.EXE", 3}, {kInstall + L"unist\\unist.xml", 3}}, kPlaces);
  // UNISTS.EXE, recognised in any case, yields neither a step nor a refusal. The file under unist
  // is planned, but it goes to the closing list just as the whole unist folder does.
  EXPECT_TRUE(plan.steps.empty());
  ExpectSteps(plan.closing_steps, {{StepKind::kDeleteFile, kInstall + L"unist\\unist.xml",
                                    kInstall.substr(0, kInstall.size() - 1)}});
  EXPECT_TRUE(plan.refused.empty());
}

TEST(UninstallPlan, WithoutASoundInstallFolderNothingIsOurs) {
  // These are an empty path, a drive root, a relative path and a bare share root. The desktop link
  // would be accepted with a sound install folder, so its refusal shows that this folder is
  // checked before anything else is allowed.
  for (const wchar_t* folder : {L"", L"C:\\", L"relative\\brsvgw2", L"\\\\srv\\share"}) {
    uninstaller::UninstallPlaces places = kPlaces;
    places.install_folder = folder;
    const uninstaller::UninstallPlan plan =
        uninstaller::PlanUninstall({{L"C:\\users\\p\\Desktop\\Brisvane.lnk", 3}}, places);
    EXPECT_TRUE(plan.steps.empty()) << testing::PrintToString(std::wstring(folder));
    EXPECT_EQ(plan.refused.size(), 1u);
  }
}

TEST(UninstallPlan, TheInstallationsShapesStandWhateverTheListSays) {
  const std::wstring folder = kInstall.substr(0, kInstall.size() - 1);
  const std::wstring programs = kPlaces.programs;
  const std::wstring desktop = kPlaces.desktop;
  const uninstaller::UninstallPlan plan = uninstaller::PlanInstallationShapes(kPlaces);
  // The order carries meaning: the link is unpinned while it still exists, the group's links go
  // before their folders, and the inner folder goes before the outer, since only empty folders are
  // deleted.
  ExpectSteps(
      plan.steps,
      {
          {StepKind::kUnpinFromTaskbar, folder + L"\\Brisvane.lnk", folder},
          {StepKind::kDeleteFile, folder + L"\\Brisvane.lnk", folder},
          {StepKind::kDeleteFile, kGroup + L"\\Brisvane\\Brisvane.lnk", programs},
          {StepKind::kDeleteFile, kGroup + L"\\Brisvane\\\u5378\u8f7dBrisvane.lnk", programs},
          {StepKind::kDeleteEmptyFolder, kGroup + L"\\Brisvane", programs},
          {StepKind::kDeleteEmptyFolder, kGroup, programs},
          {StepKind::kDeleteFile, desktop + L"\\Brisvane.lnk", desktop},
          {StepKind::kDeleteFile, folder + L"\\orvelbrsvgw.exe", folder},
          {StepKind::kDeleteFile, folder + L"\\config.ini", folder},
          {StepKind::kDeleteFile, folder + L"\\THIRD-PARTY-NOTICES.txt", folder},
          {StepKind::kDeleteFile, folder + L"\\devurevuveZE.exe", folder},
          {StepKind::kDeleteFile, folder + L"\\MainWin.zip", folder},
          {StepKind::kDeleteFile, folder + L"\\setup_run", folder},
          {StepKind::kDeleteTree, folder + L"\\cef", folder},
          {StepKind::kDeleteTree, folder + L"\\resources", folder},
          {StepKind::kDeleteTree, folder + L"\\cef_temp", folder},
          {StepKind::kDeleteTree, folder + L"\\setup_new", folder},
          {StepKind::kDeleteTree, folder + L"\\setup_old", folder},
      });
  ExpectSteps(plan.closing_steps, {{StepKind::kDeleteTree, folder + L"\\unist", folder},
                                   {StepKind::kDeleteUninstallKey, L"brsvgw2", L""}});
  EXPECT_TRUE(plan.remove_install_folder);
  EXPECT_TRUE(plan.refused.empty());

  // Folders the user could not resolve just lose their steps.
  uninstaller::UninstallPlaces unresolved = kPlaces;
  unresolved.programs = unresolved.desktop = L"";
  // Of the 18 steps above, four lie under programs and one on the desktop, which leaves 13.
  EXPECT_EQ(uninstaller::PlanInstallationShapes(unresolved).steps.size(), 13u);
}

TEST(UninstallPlan, TheClientsDownloadsGoWithTheirEmptyParents) {
  const std::wstring local = L"C:\\users\\p\\AppData\\Local";
  const std::wstring game = local + L"\\gamenest\\brsvgw2";
  // Only update is removed with its contents. Its two parents go only if they are empty, so
  // anything else kept under gamenest survives. The place is the local folder itself, which is
  // therefore never a target.
  const std::vector<Expected> downloads = {
      {StepKind::kDeleteTree, game + L"\\update", local},
      {StepKind::kDeleteEmptyFolder, game, local},
      {StepKind::kDeleteEmptyFolder, local + L"\\gamenest", local},
  };
  struct Case {
    const wchar_t* local;
    bool planned;
  } cases[] = {
      {L"C:\\users\\p\\AppData\\Local", true},
      {L"C:/users/p/AppData/Local/", true},  // as a shell may give it
      {L"", false},                          // unresolved
      {L"C:\\", false},                      // a drive root is no profile
      {L"AppData\\Local", false},            // relative
      {L"C:\\users\\p\\..\\q\\Local", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.local)));
    uninstaller::UninstallPlaces places = kPlaces;
    places.local_app_data = c.local;
    const uninstaller::UninstallPlan plan = uninstaller::PlanInstallationShapes(places);
    // The baseline has no local folder, so the difference in size is exactly the download steps:
    // three when the folder is accepted and none when it is not.
    const uninstaller::UninstallPlan without = uninstaller::PlanInstallationShapes(kPlaces);
    ASSERT_EQ(plan.steps.size(), without.steps.size() + (c.planned ? downloads.size() : 0));
    if (c.planned) {
      // The downloads come last in the plan. The targets are compared exactly, so the case given
      // with forward slashes also proves that the folder was normalized before use.
      ExpectSteps({plan.steps.end() - 3, plan.steps.end()}, downloads);
    }
    ExpectSteps(plan.closing_steps, {{StepKind::kDeleteTree, kInstall + L"unist",
                                      kInstall.substr(0, kInstall.size() - 1)},
                                     {StepKind::kDeleteUninstallKey, L"brsvgw2", L""}});
  }
  // Beside a list: the downloads' folder before its parents, the deeper
  // first, after every other step; not for an uninstaller of another shape.
  uninstaller::UninstallPlaces places = kPlaces;
  places.local_app_data = local;
  uninstaller::UninstallPlan plan =
      uninstaller::PlanUninstall(InstalledItems(kInstall, kGroup, kPlaces.desktop), places);
  uninstaller::AddMissingSteps(plan, uninstaller::PlanInstallationShapes(places));
  // A missing target gives the size of the list, which is greater than any index. An order check
  // alone could thus pass with its right-hand target missing, which is why the later check that
  // gamenest is below the size matters: with it, the chain proves that all three download steps
  // are present.
  auto at = [&](const std::wstring& target) {
    for (size_t i = 0; i < plan.steps.size(); ++i) {
      if (plan.steps[i].target == target) return i;
    }
    return plan.steps.size();
  };
  EXPECT_LT(at(game + L"\\update"), at(game));
  EXPECT_LT(at(game), at(local + L"\\gamenest"));
  EXPECT_LT(at(kGroup + L"\\Brisvane"), at(kGroup));
  EXPECT_LT(at(local + L"\\gamenest"), plan.steps.size());
  // local_app_data is still set here, so an install folder of the wrong shape must suppress the
  // download steps as well.
  places.install_folder = L"C:\\users\\p\\Downloads";
  EXPECT_TRUE(uninstaller::PlanInstallationShapes(places).steps.empty());
}

// The last two components must be gamenest and brsvgw2. "Downloads\brsvgw2" lacks the parent,
// "gamenest\other" has the wrong last name, and the path with ".." is not resolved to see where it
// leads.
TEST(UninstallPlan, ShapesOnlyForAnInstallFolderOfTheInstallersShape) {
  // An uninstaller copied elsewhere must not take that folder's files.
  for (const wchar_t* folder :
       {L"C:\\users\\p\\Downloads", L"C:\\users\\p\\Downloads\\brsvgw2", L"C:\\brsvgw2",
        L"C:\\users\\p\\gamenest\\other", L"C:\\gamenest\\brsvgw2\\..\\x", L""}) {
    uninstaller::UninstallPlaces places = kPlaces;
    places.install_folder = folder;
    const uninstaller::UninstallPlan plan = uninstaller::PlanInstallationShapes(places);
    EXPECT_TRUE(plan.steps.empty() && plan.closing_steps.empty() && !plan.remove_install_folder)
        << testing::PrintToString(std::wstring(folder));
  }
  uninstaller::UninstallPlaces places = kPlaces;
  places.install_folder = L"\\\\srv\\home$\\p\\GameNest\\BRSVGW2";  // case aside
  EXPECT_FALSE(uninstaller::PlanInstallationShapes(places).steps.empty());
}

TEST(UninstallPlan, ShapesFillWhatTheListLacksOnceAndGroupsGoLast) {
  const std::wstring folder = kInstall.substr(0, kInstall.size() - 1);
  const std::wstring programs = kPlaces.programs;
  // A list that names only a group folder and, in another case, the client.
  uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(
      {{kGroup, 4}, {kInstall + L"ORVELBRSVGW.EXE", 3}, {L"zc1", 8}}, kPlaces);
  // The group folder is first in the list's own plan, so merging cannot simply append: it must
  // move the folder steps behind the links that arrive from the shapes.
  uninstaller::AddMissingSteps(plan, uninstaller::PlanInstallationShapes(kPlaces));
  // Starting first_group at the size means "none found", so that std::min settles on the lowest
  // index of a folder step.
  size_t clients = 0, first_group = plan.steps.size(), last_other = 0;
  for (size_t i = 0; i < plan.steps.size(); ++i) {
    const auto& step = plan.steps[i];
    if (uninstaller::EqualsIgnoringCase(step.target, folder + L"\\orvelbrsvgw.exe")) ++clients;
    if (step.kind == StepKind::kDeleteEmptyFolder) {
      first_group = std::min(first_group, i);
    } else {
      last_other = i;
    }
  }
  EXPECT_EQ(clients, 1u);
  // Both steps from the list are also among the 18 shapes, so the merged plan stays at 18.
  // Comparing targets with case would give 19, with the client in it twice.
  EXPECT_EQ(plan.steps.size(), 18u);
  EXPECT_GT(first_group, last_other);  // the links first, then their folders
  // The inner group before the outer, whatever order they came in.
  ASSERT_EQ(plan.steps.size() - first_group, 2u);
  EXPECT_TRUE(plan.steps[first_group].target == kGroup + L"\\Brisvane");
  EXPECT_TRUE(plan.steps[first_group + 1].target == kGroup);
  // The list named neither unist nor the key, nor an item of type 10. Both closing steps and the
  // flag checked below therefore come from the shapes, and the key must still be last.
  ASSERT_EQ(plan.closing_steps.size(), 2u);
  EXPECT_EQ(plan.closing_steps.back().kind, StepKind::kDeleteUninstallKey);
  EXPECT_TRUE(plan.remove_install_folder);

  // Only the key's deletion is dropped; the step for the unist folder stays.
  uninstaller::KeepEntry(plan);
  ExpectSteps(plan.closing_steps, {{StepKind::kDeleteTree, folder + L"\\unist", folder}});
}

// The function is given the item alone, so it judges by type and by the end of the path, not by
// where the user's folders are now. The extension is not enough, as mine.lnk shows, and the name
// must fit the type: a link's name counts for type 3 and a group's for type 4.
TEST(UninstallPlan, KnowsItsShortcutsAndGroupsInPlacesThatHaveMoved) {
  const struct {
    installer::UninstallItem item;
    bool moved;
  } cases[] = {
      {{L"C:\\users\\p\\OneDrive\\Desktop\\Brisvane.lnk", 3}, true},
      {{L"D:\\old\\Programs\\Brisvane\\Brisvane\\\u5378\u8f7dBRISVANE.LNK", 3}, true},
      {{L"D:\\old\\Programs\\Brisvane\\Brisvane", 4}, true},
      {{L"D:\\old\\Programs\\Brisvane", 4}, true},
      {{L"D:\\old\\Brisvane.lnk\\..\\x", 3}, false},  // climbs out: no path at all
      {{L"C:\\users\\p\\Desktop\\mine.lnk", 3}, false},
      {{L"C:\\outside\\victim.txt", 3}, false},
      {{L"C:\\Brisvane.lnk", 4}, false},   // a folder under a link's name
      {{L"D:\\old\\Brisvane", 3}, false},  // a file under a group's name
      {{L"Brisvane.lnk", 6}, false},
      {{L"Brisvane", 5}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uninstaller::IsMovedShape(c.item), c.moved) << testing::PrintToString(c.item.name);
  }
}

// Quotes are optional but must come as a pair, and nothing may follow the path, so even the right
// program with " /S" is not a match. The path is compared after normalizing and without regard to
// case, which is why forward slashes and a doubled separator still match.
TEST(UninstallPlan, AnEntryIsOursOnlyWhenItNamesThisUninstaller) {
  const std::wstring own = kInstall + L"unists.exe";
  const struct {
    std::wstring uninstall_string;
    bool ours;
  } cases[] = {
      {L"\"" + own + L"\"", true},
      {own, true},
      {L"\"C:\\USERS\\P\\appdata\\roaming\\gamenest\\brsvgw2\\UNISTS.exe\"", true},
      {L"\"C:/users/p/AppData/Roaming/gamenest//brsvgw2/unists.exe\"", true},
      {L"\"D:\\games\\gamenest\\brsvgw2\\unists.exe\"", false},  // another installation
      {L"\"" + own + L"\" /S", false},
      {L"\"" + own, false},
      {L"\"\"", false},
      {L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uninstaller::EntryNamesProgram(c.uninstall_string, own), c.ours)
        << testing::PrintToString(c.uninstall_string);
  }
}

}  // namespace
