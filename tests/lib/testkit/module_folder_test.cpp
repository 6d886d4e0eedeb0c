// The test programs' folder rule, over the path shapes a system gives.
#include "tests/lib/testkit/module_folder.h"

#include <gtest/gtest.h>

namespace testkit {
namespace {

TEST(ModuleFolder, CutsAfterTheLastSeparatorAndMendsWinesShareNames) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  } cases[] = {
      {L"C:\\tests\\probe.exe", L"C:\\tests\\"},
      {L"C:/tests/sub\\probe.exe", L"C:/tests/sub\\"},
      {L"C:\\probe.exe", L"C:\\"},
      {L"\\\\srv\\share\\dir\\probe.exe", L"\\\\srv\\share\\dir\\"},
      {L"UNC\\srv\\share\\dir\\probe.exe", L"\\\\srv\\share\\dir\\"},
      {L"\\\\?\\UNC\\srv\\share\\probe.exe", L"\\\\?\\UNC\\srv\\share\\"},
      {L"UNCLE\\probe.exe", L"UNCLE\\"},  // a folder named so, not a share
      {L"C:\\tests\\", L"C:\\tests\\"},
      {L"probe.exe", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ModuleFolder(c.path), c.folder) << c.path;
}

}  // namespace
}  // namespace testkit
