#include "installer/install_log.h"

#include <cstdio>

#include "installer/install_log_text.h"
#include "installer/product.h"
#include "installer/shell_folders.h"

namespace installer {

std::wstring InstallLog::Path() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return L"";
  return std::wstring(temp, length) + kInstallLogFile;
}

InstallLog::InstallLog() : origin_(GetTickCount64()) {
  const std::wstring path = Path();
  if (path.empty()) return;
  // Whatever stands under that name (a link, a read-only file) is not
  // written through: it goes, and the log is a new file of this run.
  (void)SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  (void)DeleteFileW(path.c_str());
  file_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  SYSTEMTIME now = {};
  GetSystemTime(&now);
  wchar_t started[64];
  std::swprintf(started, 64, L"%04u-%02u-%02u %02u:%02u:%02u UTC", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  Line(std::wstring(L"orvelsetup ") + kDisplayVersion + L", started " + started);
  Line(L"program: " + GetOwnModulePath());
}

InstallLog::~InstallLog() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

uint64_t InstallLog::Now() const { return GetTickCount64() - origin_; }

void InstallLog::Step(const std::wstring& step, const std::wstring& subject,
                      const std::wstring& result, uint64_t started_at) {
  const uint64_t now = Now();
  Write(LogLine(now, step, subject, result, now - started_at));
}

void InstallLog::Line(const std::wstring& text) { Write(LogText(text) + "\r\n"); }

void InstallLog::Write(const std::string& bytes) {
  if (file_ == INVALID_HANDLE_VALUE) return;
  // Line by line, so a run that hangs or crashes still leaves its trail.
  DWORD written = 0;
  (void)WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace installer
