/*
 * Cuts one string down step by step, each cut working on what the last one left.
 */
#include "installer/installer_name.h"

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
  // Without an underscore the whole name is the uid; "a_b_c" gives {a, b_c}.
  if (underscore == std::wstring::npos) return {name, L""};
  return {name.substr(0, underscore), name.substr(underscore + 1)};
}

}  // namespace installer
