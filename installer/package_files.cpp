#include "installer/package_files.h"

#include <algorithm>
#include <cwchar>

#include "installer/install_rules.h"
#include "platform/text/utf.h"

namespace installer {
namespace {

bool IsHex64(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool ParseSize(std::string_view text, uint64_t* size) {
  if (text.empty() || text.size() > 15) return false;  // well under 2^53
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  *size = value;
  return true;
}

bool IsSafePart(std::wstring_view part) {
  if (part.empty() || part == L"." || part == L"..") return false;
  // A trailing dot or space is dropped by Windows: two names, one file.
  if (part.back() == L'.' || part.back() == L' ') return false;
  return std::none_of(part.begin(), part.end(), [](wchar_t c) {
    return c < 0x20 || std::wcschr(L"<>:\"/|?*", c) != nullptr;
  });
}

}  // namespace

bool IsSafeRelativePath(std::wstring_view path) {
  if (path.empty() || path.size() > 200) return false;
  size_t start = 0;
  for (;;) {
    const size_t cut = path.find(L'\\', start);
    if (!IsSafePart(path.substr(start, cut == std::wstring_view::npos ? cut : cut - start))) {
      return false;
    }
    if (cut == std::wstring_view::npos) return true;
    start = cut + 1;
  }
}

bool ParsePackageFileList(std::string_view text, std::vector<PackageFile>* files) {
  files->clear();
  std::vector<std::wstring> seen;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    PackageFile file;
    if (second == std::string_view::npos || !ParseSize(line.substr(0, first), &file.size) ||
        !IsHex64(line.substr(first + 1, second - first - 1)) ||
        !platform::IsValidUtf8(line.substr(second + 1))) {
      files->clear();
      return false;
    }
    file.sha256 = std::string(line.substr(first + 1, 64));
    file.path = platform::Utf8ToWide(line.substr(second + 1));
    // Names differ on Windows only beyond case.
    std::wstring key = LowerCase(file.path);
    if (!IsSafeRelativePath(file.path) || std::find(seen.begin(), seen.end(), key) != seen.end()) {
      files->clear();
      return false;
    }
    seen.push_back(std::move(key));
    files->push_back(std::move(file));
  }
  return !files->empty();
}

}  // namespace installer
