#include "installer/archive/entry_path.h"

namespace archive {

EntryPath SplitEntryPath(const std::wstring& name) {
  const size_t cut = name.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {L"", name};
  return {name.substr(0, cut + 1), name.substr(cut + 1)};
}

}  // namespace archive
