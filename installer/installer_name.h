// The two player identifiers an installer carries in its own file name.
#pragma once

#include <string>

namespace installer {

struct InstallerIdentity {
  std::wstring uid;
  std::wstring filename;
};

// "C:\dl\abc123_brsv2 (1).exe" -> {abc123, brsv2}: file name only, cut before
// the last space, extension dropped, split at the first "_".
InstallerIdentity IdentityFromModulePath(const std::wstring& module_path);

}  // namespace installer
