/*
 * Pins what the installer's helpers append to the uninstall list: an empty name adds nothing, and
 * the closing items come in one fixed order. Flat reduces the items to name and type pairs, so a
 * single comparison checks names, types, order and count together.
 */
#include "installer/uninstall_items.h"

#include <gtest/gtest.h>

namespace {

using installer::UninstallItem;

std::vector<std::pair<std::wstring, int>> Flat(const installer::UninstallItems& items) {
  std::vector<std::pair<std::wstring, int>> out;
  for (const UninstallItem& i : items) out.emplace_back(i.name, i.type);
  return out;
}

TEST(UninstallItems, EmptyNamesAreNotRecorded) {
  installer::UninstallItems items;
  installer::AddUninstallItem(items, L"", 3);
  installer::AddUninstallItem(items, L"x", 3);
  EXPECT_EQ(Flat(items), (std::vector<std::pair<std::wstring, int>>{{L"x", 3}}));
}

TEST(UninstallItems, ClosingItemsComeInTheirFixedOrder) {
  const std::wstring folder = L"C:\\A&B\\gamenest\\brsvgw2\\";
  const std::vector<std::pair<std::wstring, int>> expected = {
      {folder + L"config.ini", 3},
      {folder + L"THIRD-PARTY-NOTICES.txt", 3},
      {folder + L"unist", 4},
      {folder + L"cef", 4},
      {folder + L"resources", 4},
      {folder + L"cef_temp", 4},
      {L"Brisvane", 5},
      {L"brsv2", 7},
      {L"zc12345", 8},
      {L"brsvgw2", 10},
  };
  installer::UninstallItems items;
  installer::AddClosingUninstallItems(items, folder, L"zc12345");
  EXPECT_EQ(Flat(items), expected);

  // Without a user id there is no type-8 item and nothing else changes.
  installer::UninstallItems without_uid;
  installer::AddClosingUninstallItems(without_uid, folder, L"");
  auto expected_without = expected;
  // Index 8 is the zc12345 row, counting config.ini as 0. That its type is also 8 is a
  // coincidence, so a row added above it must move this index.
  expected_without.erase(expected_without.begin() + 8);
  EXPECT_EQ(Flat(without_uid), expected_without);
}

}  // namespace
