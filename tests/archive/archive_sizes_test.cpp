/*
 * Checks that EntrySizes reports uncompressed sizes in archive order, and that it returns false
 * for damaged, truncated, foreign or empty input.
 */
#include "installer/archive/archive_sizes.h"

#include <gtest/gtest.h>

#include "tests/archive/zip_builder.h"

namespace {

using archive_test::BuildZip;
using archive_test::ZipEntryPlan;

TEST(ArchiveSizes, EveryEntryFromTheDirectoryAlone) {
  ZipEntryPlan stored{"b/stored.txt", std::string(5000, 's')};
  stored.deflate = false;
  // 70000 equal bytes deflate to far fewer, so a compressed size reported by mistake would show.
  const auto zip = BuildZip({{"a.dll", std::string(70000, 'a')}, stored, {"empty", ""}});
  std::vector<uint64_t> sizes;
  ASSERT_TRUE(archive::EntrySizes(zip.data(), zip.size(), &sizes));
  EXPECT_EQ(sizes, (std::vector<uint64_t>{70000, 5000, 0}));

  // The vector still holds three sizes from the call above, so this also proves that old contents
  // are dropped.
  const auto none = BuildZip({});
  EXPECT_TRUE(archive::EntrySizes(none.data(), none.size(), &sizes));
  EXPECT_TRUE(sizes.empty());
}

TEST(ArchiveSizes, DamagedOrForeignBytesAreNoAnswer) {
  ZipEntryPlan bad{"bad", "x"};
  bad.bad_local_signature = true;
  // One sound entry does not save the call: the second one fails the whole archive.
  const auto damaged = BuildZip({{"ok", "y"}, bad});
  const auto whole = BuildZip({{"a", std::string(3000, 'a')}});
  const std::vector<uint8_t> foreign(300, 'M');
  std::vector<uint64_t> sizes;
  EXPECT_FALSE(archive::EntrySizes(damaged.data(), damaged.size(), &sizes));
  EXPECT_FALSE(archive::EntrySizes(whole.data(), whole.size() / 2, &sizes));
  EXPECT_FALSE(archive::EntrySizes(foreign.data(), foreign.size(), &sizes));
  EXPECT_FALSE(archive::EntrySizes(nullptr, 0, &sizes));
}

}  // namespace
