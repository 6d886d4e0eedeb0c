// The path verbs on every form a caller hands them: module paths, shell
// folders, share and device paths, Wine's "UNC\" module paths, both
// separators, trailing and repeated separators, empty input.
#include <gtest/gtest.h>

#include <string>

#include "platform/path/paths.h"

namespace platform {
namespace {

// The root is counted first because it bounds the other two answers: neither the folder nor the
// last component may cut into it. A leading "UNC\" is no share here but a plain relative folder
// name, root 0; ModuleFolder mends that form before it calls FolderOf.
TEST(PathVerbs, SplitAtTheLastSeparatorAndNeverIntoTheRoot) {
  struct Case {
    const wchar_t* path;
    // In characters, with the separator that closes the root when there is one: "\\srv\share\a"
    // has 2 + 3 + 1 + 5 + 1 = 12, "\\srv\share" only 11.
    size_t root;
    // Separators before the last component are dropped unless the root owns them: "C:\a\\b" gives
    // "C:\a", while "C:\\c.exe" keeps the one in "C:\" and loses the second.
    const wchar_t* folder;
    // Empty after a trailing separator, and when the path is all root, as "\\srv\share" is.
    const wchar_t* last;
  } cases[] = {
      {L"", 0, L"", L""},
      {L"a.exe", 0, L"", L"a.exe"},
      {L"C:\\g\\brsvgw2\\orvelbrsvgw.exe", 3, L"C:\\g\\brsvgw2", L"orvelbrsvgw.exe"},
      {L"C:/x/y/orvelbrsvgw.exe", 3, L"C:/x/y", L"orvelbrsvgw.exe"},
      {L"C:\\a/b\\c.exe", 3, L"C:\\a/b", L"c.exe"},
      {L"C:\\a\\b\\", 3, L"C:\\a\\b", L""},
      {L"C:\\a\\\\b", 3, L"C:\\a", L"b"},
      {L"C:\\c.exe", 3, L"C:\\", L"c.exe"},
      {L"C:\\\\c.exe", 3, L"C:\\", L"c.exe"},
      {L"C:\\", 3, L"C:\\", L""},
      {L"C:", 2, L"C:", L""},
      {L"C:x.exe", 2, L"C:", L"x.exe"},
      {L"\\a\\b", 1, L"\\a", L"b"},
      {L"\\a", 1, L"\\", L"a"},
      {L"\\", 1, L"\\", L""},
      {L"a\\b\\c", 0, L"a\\b", L"c"},
      {L"\\\\srv\\share\\g\\brsvgw2", 12, L"\\\\srv\\share\\g", L"brsvgw2"},
      {L"\\\\srv\\share\\a", 12, L"\\\\srv\\share\\", L"a"},
      {L"\\\\srv\\share\\", 12, L"\\\\srv\\share\\", L""},
      {L"\\\\srv\\share", 11, L"\\\\srv\\share", L""},
      {L"//srv/share/a", 12, L"//srv/share/", L"a"},
      {L"\\\\srv", 5, L"\\\\srv", L""},
      {L"\\\\?\\C:\\a\\b", 7, L"\\\\?\\C:\\a", L"b"},
      {L"\\\\?\\C:\\a", 7, L"\\\\?\\C:\\", L"a"},
      {L"\\\\?\\UNC\\srv\\share\\a", 18, L"\\\\?\\UNC\\srv\\share\\", L"a"},
      {L"\\\\?\\unc\\srv\\share", 17, L"\\\\?\\unc\\srv\\share", L""},
      {L"\\\\?\\UNC", 7, L"\\\\?\\UNC", L""},
      {L"\\\\?\\Volume{1}\\a", 14, L"\\\\?\\Volume{1}\\", L"a"},
      {L"\\\\.\\pipe\\name", 9, L"\\\\.\\pipe\\", L"name"},
      {L"UNC\\srv\\share\\x.exe", 0, L"UNC\\srv\\share", L"x.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathRootLength(c.path), c.root) << c.path;
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(LastComponent(c.path), c.last) << c.path;
  }
}

// A separator of either kind at the end counts, so "C:/g/" stays as it is.
TEST(PathVerbs, JoinAddsOneSeparatorOnlyWhereNoneEnds) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* with_separator;
  } cases[] = {
      {L"", L""},
      {L"C:\\g", L"C:\\g\\"},
      {L"C:\\g\\", L"C:\\g\\"},
      {L"C:/g/", L"C:/g/"},
      {L"C:\\", L"C:\\"},
      {L"\\\\srv\\share", L"\\\\srv\\share\\"},
      {L"\\\\?\\C:\\g", L"\\\\?\\C:\\g\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithTrailingSeparator(c.folder), c.with_separator) << c.folder;
    // Ties the two verbs together: a join is the separated folder plus the name, so "C:\g" must
    // give "C:\g\x.lnk". The expected folder is made a std::wstring because two character pointers
    // cannot be added.
    EXPECT_EQ(JoinPath(c.folder, L"x.lnk"), std::wstring(c.with_separator) + L"x.lnk") << c.folder;
  }
  // An empty folder leaves the name relative, never at the drive's root.
  EXPECT_EQ(JoinPath(L"", L"x.lnk"), L"x.lnk");
}

}  // namespace
}  // namespace platform
