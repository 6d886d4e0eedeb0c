/*
 * Finds config.ini beside the executable and reads single values from its section "brsv2".
 * ReadPlayerIds joins two independent reads, so either id can be empty while the other is set.
 */
#include "client/settings_file.h"

#include <windows.h>
#include <shlwapi.h>

namespace client {

std::wstring SettingsFilePath() {
  wchar_t exe[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // A path too long for the buffer is cut and reported as MAX_PATH units; going on would name a
  // wrong folder.
  if (length == 0 || length >= MAX_PATH) return std::wstring();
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
