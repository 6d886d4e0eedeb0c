/*
 * Locates config.ini beside the running executable and reads the player's two values from it, with
 * empty text standing for a missing value.
 */
#include "client/settings_file.h"

#include <windows.h>
#include <shlwapi.h>

#include "platform/win/files.h"

namespace client {

std::wstring SettingsFilePath() {
  // The path functions below work in MAX_PATH buffers: a longer program
  // path finds no settings file.
  const std::wstring module_path = platform::ModulePath();
  if (module_path.empty() || module_path.size() >= MAX_PATH) return std::wstring();
  wchar_t exe[MAX_PATH] = {};
  // copy() writes no terminator; the zero-filled array supplies it, since the length check leaves
  // at least one unit untouched.
  module_path.copy(exe, module_path.size());
  PathRemoveFileSpecW(exe);
  wchar_t path[MAX_PATH] = {};
  if (!PathCombineW(path, exe, L"config.ini")) return std::wstring();
  return path;
}

std::wstring ReadSettingsValue(const std::wstring& path, const wchar_t* key) {
  wchar_t value[256] = {};
  GetPrivateProfileStringW(L"brsv2", key, L"", value, 256, path.c_str());
  return value;
}

PlayerIds ReadPlayerIds(const std::wstring& path) {
  PlayerIds ids;
  ids.uid = ReadSettingsValue(path, L"uid");
  ids.suid = ReadSettingsValue(path, L"filename");
  return ids;
}

}  // namespace client
