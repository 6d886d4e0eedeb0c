#include "installer/uninstaller/path_rules.h"

#include "platform/path/paths.h"

namespace uninstaller {
namespace {

// Folds A to Z only: other letters, such as Ä and ä, count as different, so a path that differs in
// their case does not match.
wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

using platform::IsPathSeparator;

// `part` must not be empty because of back(): AppendComponents skips empty components and
// IsPlainName turns away an empty name first.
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

// Appends the components of path[from..] to `result`; false on a bad one.
// `required` components must come first (a share's server and name).
bool AppendComponents(const std::wstring& path, size_t from, size_t required,
                      std::wstring& result) {
  std::wstring part;
  size_t count = 0;
  for (size_t i = from; i <= path.size(); ++i) {
    wchar_t c = i < path.size() ? path[i] : L'\\';
    if (!IsPathSeparator(c)) {
      part += c;
      continue;
    }
    if (part.empty()) {
      // "\\srv\\share": no empty component between server and share.
      if (count < required && i < path.size()) return false;
      continue;
    }
    if (IsBadComponent(part)) return false;
    if (count > 0 || result.back() != L'\\') result += L'\\';
    result += part;
    part.clear();
    ++count;
  }
  return count >= required;
}

}  // namespace

std::optional<std::wstring> NormalizePath(const std::wstring& path) {
  if (path.size() < 3) return std::nullopt;
  std::wstring result;
  if (IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    result = L"\\\\";
    if (!AppendComponents(path, 2, 2, result)) return std::nullopt;
    return result;
  }
  wchar_t drive = path[0];
  bool letter = (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  if (!letter || path[1] != L':' || !IsPathSeparator(path[2])) return std::nullopt;
  result.assign(1, drive >= L'a' ? static_cast<wchar_t>(drive - 32) : drive);
  result += L":\\";
  if (!AppendComponents(path, 3, 0, result)) return std::nullopt;
  return result;
}

bool IsRootPath(const std::wstring& normalized_path) {
  if (normalized_path.size() == 3 && normalized_path[1] == L':') return true;
  if (normalized_path.rfind(L"\\\\", 0) != 0) return false;
  // The search starts behind the leading pair: "\\srv\share" has its separator at 5 and none after
  // it, while "\\srv\share\a" has another at 11.
  size_t share = normalized_path.find(L'\\', 2);
  return share != std::wstring::npos &&
         normalized_path.find(L'\\', share + 1) == std::wstring::npos;
}

std::optional<std::wstring> PartBelow(const std::wstring& path, const std::wstring& root) {
  auto p = NormalizePath(path);
  auto r = NormalizePath(root);
  if (!p || !r) return std::nullopt;
  const std::wstring prefix = platform::WithTrailingSeparator(*r);
  if (p->size() <= prefix.size() || !EqualsIgnoringCase(p->substr(0, prefix.size()), prefix)) {
    return std::nullopt;
  }
  return p->substr(prefix.size());
}

bool IsStrictlyInside(const std::wstring& path, const std::wstring& root) {
  return PartBelow(path, root).has_value();
}

std::optional<std::wstring> FromFinalPath(const std::wstring& final_path) {
  const std::wstring kUnc = L"\\\\?\\UNC\\";
  const std::wstring kDos = L"\\\\?\\";
  // Tested before the shorter prefix, which this form starts with as well.
  if (final_path.rfind(kUnc, 0) == 0)
    return NormalizePath(L"\\\\" + final_path.substr(kUnc.size()));
  if (final_path.rfind(kDos, 0) != 0) return std::nullopt;
  const std::wstring rest = final_path.substr(kDos.size());
  if (rest.size() < 3 || rest[1] != L':') return std::nullopt;  // a volume name, not a drive
  return NormalizePath(rest);
}

std::wstring FromModulePath(const std::wstring& module_path) {
  const std::wstring kWineUnc = L"UNC\\";
  if (module_path.size() > kWineUnc.size() &&
      EqualsIgnoringCase(module_path.substr(0, kWineUnc.size()), kWineUnc)) {
    return L"\\\\" + module_path.substr(kWineUnc.size());
  }
  return module_path;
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

bool EndsWithIgnoringCase(const std::wstring& text, const std::wstring& end) {
  // The size test comes first because the subtraction would wrap for a text shorter than `end`.
  return text.size() >= end.size() &&
         EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

}  // namespace uninstaller
