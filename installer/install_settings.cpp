#include "installer/install_settings.h"

#include <windows.h>

#include <vector>

#include "installer/product.h"
#include "platform/win/files.h"

namespace installer {
namespace {

// The text as the profile file holds it: in the ANSI code page.
std::wstring AsStored(const std::wstring& text) {
  if (text.empty()) return text;
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_ACP, 0, text.c_str(), size, nullptr, 0, nullptr, nullptr);
  std::string ansi(bytes > 0 ? bytes : 0, '\0');
  (void)WideCharToMultiByte(CP_ACP, 0, text.c_str(), size, ansi.data(), bytes, nullptr, nullptr);
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  std::wstring back(units > 0 ? units : 0, L'\0');
  (void)MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), units);
  return back;
}

bool ReadsBack(const std::wstring& path, const wchar_t* key, const std::wstring& written) {
  const std::wstring value = AsStored(written);
  // A default no key can hold tells a missing key from an empty one.
  std::vector<wchar_t> buffer(value.size() + 2);
  const DWORD length = GetPrivateProfileStringW(kGameCode, key, L"\n", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path.c_str());
  return std::wstring(buffer.data(), length) == value;
}

}  // namespace

bool WriteInstallSettings(const std::wstring& settings_path, const std::wstring& uid,
                          const std::wstring& filename) {
  const struct {
    const wchar_t* key;
    std::wstring value;
  } writes[] = {
      {L"key", L""},       {L"uid", uid},        {L"start", L"0"},
      {L"gid", L"435"},    {L"Install", L""},    {L"DName", L""},
      {L"hotkey", L"121"}, {L"hotName", L"F10"}, {L"filename", filename},
  };
  const std::wstring aside = settings_path + L".new";
  (void)DeleteFileW(aside.c_str());  // a copy a stopped run left
  if (platform::PathExists(settings_path) &&
      !CopyFileW(settings_path.c_str(), aside.c_str(), FALSE)) {
    return false;
  }
  bool whole = true;
  for (const auto& w : writes) {
    whole = whole && WritePrivateProfileStringW(kGameCode, w.key, w.value.c_str(), aside.c_str());
  }
  // Empties the system's cache of the file, then the disk's.
  (void)WritePrivateProfileStringW(nullptr, nullptr, nullptr, aside.c_str());
  whole = whole && platform::FlushFile(aside);
  for (const auto& w : writes) whole = whole && ReadsBack(aside, w.key, w.value);
  std::string bytes;
  // The cache may answer for a file the disk did not take: the bytes too.
  whole = whole && platform::ReadWholeFile(aside, 1 << 20, &bytes) &&
          bytes.find("[brsv2]") != std::string::npos;
  if (!whole || !MoveFileExW(aside.c_str(), settings_path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    (void)DeleteFileW(aside.c_str());
    return false;
  }
  return true;
}

}  // namespace installer
