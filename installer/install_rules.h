// The installer's small rules: the identifiers in its own file name and the
// decisions taken on the system version it is told.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/os_version.h"

namespace installer {

// The two player identifiers an installer carries in its own file name.
struct InstallerIdentity {
  std::wstring uid;
  std::wstring filename;
};

// "C:\dl\abc123_brsv2 (1).exe" -> {abc123, brsv2}: file name only, cut before
// the last space, extension dropped, split at the first "_".
InstallerIdentity IdentityFromModulePath(const std::wstring& module_path);

// The system version's one home is the platform layer.
using platform::kPlatformWin32Nt;
using platform::OsVersion;

// The install flow pins to the taskbar on Windows 7 (6.1) only; later systems
// report 6.2 to a program whose manifest lists no supported systems.
using platform::IsWindows7;

// The pin step's own guard: NT 6.0 to 6.3.
bool PinAllowedByVersion(const OsVersion& version);

// The uninstall entry's EstimatedSize: whole KiB, rounded up, at most what
// its 32-bit value holds.
uint32_t EstimatedSizeKiB(uint64_t bytes);

// Letter case aside, as Windows compares file names (the runtime's wide
// lower case, unit by unit).
std::wstring LowerCase(std::wstring text);

// Whether a shell folder's path can root an installation: a drive ("X:\")
// or a share ("\\server\share") path, never one relative to the current
// drive or folder, a device path or one with "." or ".." parts.
bool IsAbsoluteFolder(const std::wstring& path);

// Run-state marker's text: whether the run that wrote it was a first install.
inline constexpr char kMarkerFirstInstall[] = "first install";
inline constexpr char kMarkerReinstall[] = "re-install";
// A run that finds the marker of one that never completed keeps its kind;
// otherwise the client's presence decides.
bool IsFirstInstall(bool marker_found, const std::string& marker_text, bool client_present);

}  // namespace installer
