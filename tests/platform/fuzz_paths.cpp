// Any text through the path verbs: the folder is a prefix and the last
// component a suffix with only separators between them, the root never
// shrinks, steps up end at the root, and a join splits back into its parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/path/paths.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool OnlySeparators(std::wstring_view text) {
  for (wchar_t c : text) {
    if (!platform::IsPathSeparator(c)) return false;
  }
  return true;
}

bool HasSeparator(std::wstring_view text) {
  for (wchar_t c : text) {
    if (platform::IsPathSeparator(c)) return true;
  }
  return false;
}

void CheckSplit(const std::wstring& path) {
  const size_t root = platform::PathRootLength(path);
  Check(root <= path.size());
  const std::wstring folder = platform::FolderOf(path);
  const std::wstring last = platform::LastComponent(path);
  Check(path.compare(0, folder.size(), folder) == 0);
  Check(folder.size() + last.size() <= path.size());
  Check(path.compare(path.size() - last.size(), last.size(), last) == 0);
  Check(OnlySeparators(
      std::wstring_view(path).substr(folder.size(), path.size() - folder.size() - last.size())));
  Check(!HasSeparator(last));
  Check(folder.size() >= root && platform::PathRootLength(folder) == root);

  // Steps up shrink the path until only the root is left.
  std::wstring up = path;
  for (;;) {
    const std::wstring next = platform::FolderOf(up);
    if (next == up) break;
    Check(next.size() < up.size());
    up = next;
  }
  Check(up == path.substr(0, root));
  Check(platform::LastComponent(up).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes a unit; a few units stand for the characters paths are made of.
  static const wchar_t kAlphabet[] = L"\\/:?.UNCunc a";
  std::wstring path;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const unsigned unit = data[i] | (data[i + 1] << 8);
    path.push_back(unit < 0x8000 ? kAlphabet[unit % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)]
                                 : static_cast<wchar_t>(unit & 0x7FFF));
  }
  CheckSplit(path);

  // The input split in two: a folder and a name joined.
  const std::wstring folder = path.substr(0, path.size() / 2);
  std::wstring name = path.substr(path.size() / 2);
  const std::wstring with = platform::WithTrailingSeparator(folder);
  Check(with == folder || with == folder + L"\\");
  Check(with.empty() == folder.empty());
  Check(with.empty() || platform::IsPathSeparator(with.back()));
  Check(platform::WithTrailingSeparator(with) == with);
  const std::wstring joined = platform::JoinPath(folder, name);
  Check(joined == with + name);
  CheckSplit(joined);
  // A plain name joined below the root comes back whole.
  if (!name.empty() && !HasSeparator(name) && platform::PathRootLength(joined) <= with.size()) {
    Check(platform::LastComponent(joined) == name);
  }
  return 0;
}
