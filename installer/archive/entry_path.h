// Where an entry goes under the base folder.
#pragma once

#include <string>
#include <vector>

namespace archive {

struct EntryPath {
  std::wstring folder;  // up to and including the last "\" or "/"; may be empty
  std::wstring file;    // the rest; the whole name when there is no separator
};

EntryPath SplitEntryPath(const std::wstring& name);

// The folders to make, top-down, so that base + folder_part exists: each
// parent (the text before the last separator) before its child, the folder
// part itself last. Empty for an empty folder part.
std::vector<std::wstring> FolderLevels(const std::wstring& folder_part);

}  // namespace archive
