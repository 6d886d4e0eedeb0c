#include "installer/uninstaller/path_rules.h"

#include <vector>

namespace uninstaller {
namespace {

wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

bool IsBadComponent(const std::wstring& part) {
  if (part == L"." || part == L"..") return true;
  wchar_t last = part.back();
  if (last == L'.' || last == L' ') return true;
  for (wchar_t c : part) {
    if (c < 0x20 || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' ||
        c == L'|')
      return true;
  }
  return false;
}

}  // namespace

std::optional<std::wstring> NormalizeLocalPath(const std::wstring& path) {
  if (path.size() < 3) return std::nullopt;
  wchar_t drive = path[0];
  bool letter = (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  if (!letter || path[1] != L':' || (path[2] != L'\\' && path[2] != L'/')) return std::nullopt;
  std::wstring result(1, drive >= L'a' ? static_cast<wchar_t>(drive - 32) : drive);
  result += L':';
  std::wstring part;
  for (size_t i = 3; i <= path.size(); ++i) {
    wchar_t c = i < path.size() ? path[i] : L'\\';
    if (c != L'\\' && c != L'/') {
      part += c;
      continue;
    }
    if (part.empty()) continue;
    if (IsBadComponent(part)) return std::nullopt;
    result += L'\\';
    result += part;
    part.clear();
  }
  if (result.size() == 2) result += L'\\';  // the drive root itself
  return result;
}

bool IsStrictlyInside(const std::wstring& path, const std::wstring& root) {
  auto p = NormalizeLocalPath(path);
  auto r = NormalizeLocalPath(root);
  if (!p || !r) return false;
  std::wstring prefix = *r;
  if (prefix.back() != L'\\') prefix += L'\\';
  if (p->size() <= prefix.size()) return false;
  return EqualsIgnoringCase(p->substr(0, prefix.size()), prefix);
}

std::wstring LastComponent(const std::wstring& normalized_path) {
  size_t slash = normalized_path.rfind(L'\\');
  return slash == std::wstring::npos ? normalized_path : normalized_path.substr(slash + 1);
}

bool IsPlainName(const std::wstring& name) {
  if (name.empty() || name.size() > 255) return false;
  if (name.find_first_of(L"\\/") != std::wstring::npos) return false;
  return !IsBadComponent(name);
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

}  // namespace uninstaller
