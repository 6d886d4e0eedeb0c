/*
 * Splits entry names at their last separator and lists the folders above a file.
 */
#include "installer/archive/entry_path.h"

#include <algorithm>

namespace archive {

EntryPath SplitEntryPath(const std::wstring& name) {
  const size_t cut = name.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {L"", name};
  return {name.substr(0, cut + 1), name.substr(cut + 1)};
}

std::vector<std::wstring> FolderLevels(const std::wstring& folder_part) {
  std::vector<std::wstring> levels;
  std::wstring level = folder_part;
  while (!level.empty()) {
    levels.push_back(level);
    // "a\b\" yields "a\b\", "a\b" and "a", reversed at the end; a leading separator leaves an
    // empty level, which ends the loop.
    const size_t cut = level.find_last_of(L"\\/");
    level = cut == std::wstring::npos ? L"" : level.substr(0, cut);
  }
  std::reverse(levels.begin(), levels.end());
  return levels;
}

}  // namespace archive
