#include "platform/path/paths.h"

namespace platform {
namespace {

// Index of the first separator at or after `from`, or the size.
size_t SeparatorFrom(std::wstring_view path, size_t from) {
  while (from < path.size() && !IsPathSeparator(path[from])) ++from;
  return from;
}

// Past the separator at `at`, when there is one.
size_t Past(std::wstring_view path, size_t at) { return at < path.size() ? at + 1 : at; }

bool IsUncWord(std::wstring_view word) {
  return word.size() == 3 && (word[0] | 0x20) == L'u' && (word[1] | 0x20) == L'n' &&
         (word[2] | 0x20) == L'c';
}

// Server and share from `at`, with the separator after the share.
size_t ShareRootEnd(std::wstring_view path, size_t at) {
  const size_t server = SeparatorFrom(path, at);
  if (server == path.size()) return server;
  return Past(path, SeparatorFrom(path, server + 1));
}

// Index of the last separator at or after `from`, or npos.
size_t LastSeparator(std::wstring_view path, size_t from) {
  for (size_t i = path.size(); i > from; --i) {
    if (IsPathSeparator(path[i - 1])) return i - 1;
  }
  return std::wstring_view::npos;
}

}  // namespace

bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

size_t PathRootLength(std::wstring_view path) {
  const size_t n = path.size();
  if (n >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    if (n >= 4 && (path[2] == L'?' || path[2] == L'.') && IsPathSeparator(path[3])) {
      // A device path: its first component is a drive, a volume, a device
      // or "UNC" followed by a share.
      const size_t word = SeparatorFrom(path, 4);
      if (IsUncWord(path.substr(4, word - 4)) && word < n) return ShareRootEnd(path, word + 1);
      return Past(path, word);
    }
    return ShareRootEnd(path, 2);
  }
  if (n >= 1 && IsPathSeparator(path[0])) return 1;
  if (n >= 2 && path[1] == L':') return n >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
  return 0;
}

std::wstring FolderOf(std::wstring_view path) {
  const size_t root = PathRootLength(path);
  size_t cut = LastSeparator(path, root);
  if (cut == std::wstring_view::npos) return std::wstring(path.substr(0, root));
  while (cut > root && IsPathSeparator(path[cut - 1])) --cut;
  return std::wstring(path.substr(0, cut));
}

std::wstring LastComponent(std::wstring_view path) {
  const size_t root = PathRootLength(path);
  const size_t cut = LastSeparator(path, root);
  return std::wstring(path.substr(cut == std::wstring_view::npos ? root : cut + 1));
}

std::wstring WithTrailingSeparator(std::wstring_view folder) {
  std::wstring result(folder);
  if (!result.empty() && !IsPathSeparator(result.back())) result += L'\\';
  return result;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring result = WithTrailingSeparator(folder);
  result += name;
  return result;
}

}  // namespace platform
