#include "installer/install_space.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;

TEST(InstallSpace, PeakOfTheRunInWholeClusters) {
  const struct {
    const char* what;
    uint64_t archive;
    std::vector<uint64_t> entries;
    uint64_t placed;
    uint64_t needed;
  } cases[] = {
      // The archive and all its entries are on disk together ...
      {"archive larger than placed", 30 * kMiB, {1 * kMiB, 29 * kMiB}, 10 * kMiB, 62 * kMiB},
      // ... then the entries and what the package places.
      {"placed larger than archive", 30 * kMiB, {1 * kMiB, 29 * kMiB}, 100 * kMiB, 132 * kMiB},
      {"each file a whole cluster", 1, {1, 4097, 0}, 0, 4 * kKiB + 12 * kKiB + 2 * kMiB},
      {"nothing carried", 0, {}, 0, 2 * kMiB},
      {"sizes near the top of 32 bits",
       0xFFFFFFFF,
       {0xFFFFFFFF, 0xFFFFFFFF},
       0xFFFFFFFF,
       3 * 0x100000000ull + 2 * kMiB},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(installer::InstallSpaceNeeded(c.archive, c.entries, c.placed), c.needed) << c.what;
  }
}

TEST(InstallSpace, MessageSaysWhatIsNeededAndWhatIsFree) {
  const std::wstring text = installer::SpaceShortMessage(5 * kMiB + 1, 5 * kMiB - 1);
  EXPECT_NE(text.find(L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u8DB3"),
            std::wstring::npos);  // disk space short
  // Rounded apart, so the two never read the same.
  EXPECT_NE(text.find(L" 6 MB"), std::wstring::npos) << "needed, rounded up";
  EXPECT_NE(text.find(L" 4 MB"), std::wstring::npos) << "free, rounded down";
}

}  // namespace
