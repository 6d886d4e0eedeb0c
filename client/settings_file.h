// The client's side of config.ini: two values the installer wrote next to
// the executable, read through the profile-string service.
#pragma once

#include <string>

namespace client {

// Folder of the running executable joined with "config.ini".
std::wstring SettingsFilePath();

// Value of `key` in section "brsv2" of `path`; empty when the file, section
// or key is absent. Values longer than 255 units are cut to 255.
std::wstring ReadSettingsValue(const std::wstring& path, const wchar_t* key);

struct PlayerIds {
  std::wstring uid;   // key "uid"
  std::wstring suid;  // key "filename"
};

PlayerIds ReadPlayerIds(const std::wstring& path);

}  // namespace client
