#include "installer/install_space.h"

#include <algorithm>

namespace installer {
namespace {

constexpr uint64_t kCluster = 4096;
constexpr uint64_t kMiB = 1024 * 1024;
// Settings, uninstall list, shortcuts, the log, and cluster rounding of the
// package's files beyond what its build counted.
constexpr uint64_t kSmallFiles = 2 * kMiB;

uint64_t Clusters(uint64_t bytes) { return (bytes + kCluster - 1) / kCluster * kCluster; }

// Megabytes as the player reads them: what is needed rounded up, what is
// free rounded down, so the two never look equal.
std::wstring MiBUp(uint64_t bytes) { return std::to_wstring((bytes + kMiB - 1) / kMiB); }
std::wstring MiBDown(uint64_t bytes) { return std::to_wstring(bytes / kMiB); }

}  // namespace

uint64_t InstallSpaceNeeded(uint64_t archive_bytes, const std::vector<uint64_t>& entry_bytes,
                            uint64_t placed_bytes) {
  uint64_t entries = 0;
  for (uint64_t bytes : entry_bytes) entries += Clusters(bytes);
  return entries + std::max(Clusters(archive_bytes), Clusters(placed_bytes)) + kSmallFiles;
}

std::wstring SpaceShortMessage(uint64_t needed_bytes, uint64_t free_bytes) {
  // "Not enough disk space: Brisvane cannot be installed. It needs N MB free
  // and M MB are free. Free some space and run the installer again."
  return L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u8DB3\uFF0CBrisvane \u65E0\u6CD5\u5B89\u88C5\u3002"
         L"\n\n\u9700\u8981 " +
         MiBUp(needed_bytes) + L" MB \u53EF\u7528\u7A7A\u95F4\uFF0C\u5F53\u524D\u53EA\u6709 " +
         MiBDown(free_bytes) +
         L" MB\u3002\u8BF7\u91CA\u653E\u7A7A\u95F4\u540E\u91CD\u65B0\u8FD0\u884C"
         L"\u5B89\u88C5\u7A0B\u5E8F\u3002";
}

}  // namespace installer
