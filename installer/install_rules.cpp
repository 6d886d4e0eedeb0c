/*
 * Answers the installer's small questions from the values handed in, without touching files or the
 * system. The functions do not depend on one another, so callers may use them in any order.
 */
#include "installer/install_rules.h"

#include <cwctype>

#include "platform/path/paths.h"

namespace installer {

InstallerIdentity IdentityFromModulePath(const std::wstring& module_path) {
  std::wstring name = platform::LastComponent(module_path);
  // A browser's duplicate suffix " (1).exe" takes the extension with it.
  size_t space = name.rfind(L' ');
  if (space != std::wstring::npos) name.erase(space);
  size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  // Only the first underscore splits: "a_b_c" gives {a, b_c}. A name without one becomes the uid,
  // with an empty filename.
  size_t underscore = name.find(L'_');
  if (underscore == std::wstring::npos) return {name, L""};
  return {name.substr(0, underscore), name.substr(underscore + 1)};
}

bool PinAllowedByVersion(const OsVersion& version) {
  return version.queried && version.major > 5 && version.minor < 4;
}

uint32_t EstimatedSizeKiB(uint64_t bytes) {
  // Testing the remainder avoids adding 1023 first, which could overflow near the 64-bit limit;
  // 1025 bytes gives 1 + 1 = 2.
  const uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
  return kib > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kib);
}

std::wstring LowerCase(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool IsAbsoluteFolder(const std::wstring& path) {
  size_t rest = 0;
  if (path.size() >= 3 &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
      path[1] == L':' && path[2] == L'\\') {
    rest = 3;
  } else if (path.size() >= 5 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'?' &&
             path[2] != L'.' && path[2] != L'\\') {
    // Server and share, both non-empty.
    const size_t share = path.find(L'\\', 2);
    if (share == std::wstring::npos || share == path.size() - 1 || path[share + 1] == L'\\') {
      return false;
    }
    rest = share + 1;
  } else {
    return false;
  }
  for (size_t at = rest; at < path.size();) {
    size_t cut = path.find(L'\\', at);
    if (cut == std::wstring::npos) cut = path.size();
    const std::wstring part = path.substr(at, cut - at);
    // A doubled separator yields an empty part and is refused, while a single one at the end just
    // ends the loop: "C:\a\" passes, "C:\a\\b" does not.
    if (part == L"." || part == L".." || (part.empty() && cut != path.size())) return false;
    at = cut + 1;
  }
  return path.find_first_of(L"/*?\"<>|", rest) == std::wstring::npos &&
         path.find(L':', rest) == std::wstring::npos;
}

bool IsFirstInstall(bool marker_found, const std::string& marker_text, bool client_present) {
  // A prefix test, so text after the keyword does not matter. The marker outranks client_present,
  // since a first run that stopped may already have placed the client.
  if (marker_found && marker_text.rfind(kMarkerFirstInstall, 0) == 0) return true;
  if (marker_found && marker_text.rfind(kMarkerReinstall, 0) == 0) return false;
  return !client_present;  // no marker, or one whose write was cut short
}

}  // namespace installer
