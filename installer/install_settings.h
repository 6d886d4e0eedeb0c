// The installer's keys in the client's settings file (config.ini).
#pragma once

#include <string>

namespace installer {

// Writes the nine keys of section "brsv2" into a copy of the settings file
// (other keys and sections kept), flushes it, reads every key back and only
// then renames the copy into place. True when the file there holds them all;
// otherwise the file is as it was.
bool WriteInstallSettings(const std::wstring& settings_path, const std::wstring& uid,
                          const std::wstring& filename);

}  // namespace installer
