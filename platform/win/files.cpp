#include "platform/win/files.h"

#include <windows.h>

#include <vector>

#include "platform/win/scoped.h"

namespace platform {

std::wstring ModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::wstring();
    if (n < buffer.size()) return std::wstring(buffer.data(), n);
    // No Windows path is longer; a system that keeps cutting gives nothing.
    if (buffer.size() >= 32768) return std::wstring();
    buffer.resize(buffer.size() * 2);
  }
}

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderTree(const std::wstring& folder, size_t from) {
  // Each create's own result is not looked at: a level that cannot be made
  // shows in the last check.
  for (size_t cut = folder.find_first_of(L"\\/", from == 0 ? 1 : from); cut != std::wstring::npos;
       cut = folder.find_first_of(L"\\/", cut + 1)) {
    const std::wstring level = folder.substr(0, cut);
    if (!PathExists(level)) (void)CreateDirectoryW(level.c_str(), nullptr);
  }
  if (!PathExists(folder)) (void)CreateDirectoryW(folder.c_str(), nullptr);
  return IsFolder(folder);
}

bool ReadWholeFile(const std::wstring& path, size_t limit, std::string* bytes) {
  bytes->clear();
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  bool ok = GetFileSizeEx(file.get(), &size) && size.QuadPart >= 0 &&
            static_cast<unsigned long long>(size.QuadPart) <= limit;
  if (ok) {
    bytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes->empty() ||
         (ReadFile(file.get(), bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) &&
          read == bytes->size());
  }
  if (!ok) bytes->clear();
  return ok;
}

bool WriteWholeFile(const std::wstring& path, std::string_view bytes, unsigned long attributes) {
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
  if (!file) return false;
  bool complete = true;
  if (!bytes.empty()) {
    DWORD written = 0;
    complete =
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
  }
  return complete;
}

bool FlushFile(const std::wstring& path) {
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && FlushFileBuffers(file.get());
}

}  // namespace platform
