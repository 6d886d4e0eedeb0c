// Where an entry goes under the base folder.
#pragma once

#include <string>

namespace archive {

struct EntryPath {
  std::wstring folder;  // up to and including the last "\" or "/"; may be empty
  std::wstring file;    // the rest; the whole name when there is no separator
};

EntryPath SplitEntryPath(const std::wstring& name);

}  // namespace archive
