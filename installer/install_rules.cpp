#include "installer/install_rules.h"

namespace installer {

InstallerIdentity IdentityFromModulePath(const std::wstring& module_path) {
  std::wstring name = module_path;
  size_t slash = name.rfind(L'\\');
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  // A browser's duplicate suffix " (1).exe" takes the extension with it.
  size_t space = name.rfind(L' ');
  if (space != std::wstring::npos) name.erase(space);
  size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  size_t underscore = name.find(L'_');
  if (underscore == std::wstring::npos) return {name, L""};
  return {name.substr(0, underscore), name.substr(underscore + 1)};
}

bool IsWindows7(const OsVersion& version) {
  return version.queried && version.platform == kPlatformWin32Nt && version.major == 6 &&
         version.minor == 1;
}

bool PinAllowedByVersion(const OsVersion& version) {
  return version.queried && version.major > 5 && version.minor < 4;
}

uint32_t EstimatedSizeKiB(uint64_t bytes) {
  const uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
  return kib > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kib);
}

}  // namespace installer
