#include "installer/install_log.h"

#include <cstdio>

#include "installer/install_log_text.h"
#include "installer/product.h"
#include "platform/win/files.h"

namespace installer {
namespace {

// A time in the given layout of year, month, day, hour, minute, second.
std::wstring Stamp(const SYSTEMTIME& t, const wchar_t* format) {
  wchar_t text[64];
  std::swprintf(text, 64, format, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return text;
}

}  // namespace

std::wstring InstallLog::Folder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return L"";
  return std::wstring(temp, length);
}

InstallLog::InstallLog() : origin_(GetTickCount64()) {
  SYSTEMTIME now = {};
  GetSystemTime(&now);
  const std::wstring folder = Folder();
  if (!folder.empty()) {
    // A new file of a name no earlier run used: nothing that already stands
    // in the temporary folder (a link, another program's file) is written
    // through or removed. Wine removes a link's target, not the link.
    const std::wstring path = folder + kInstallLogPrefix +
                              Stamp(now, L"%04u%02u%02u-%02u%02u%02u") + L"-" +
                              std::to_wstring(GetCurrentProcessId()) + L".log";
    file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file_) path_ = path;
  }
  Line(std::wstring(L"orvelsetup ") + kDisplayVersion + L", started " +
       Stamp(now, L"%04u-%02u-%02u %02u:%02u:%02u UTC"));
  Line(L"program: " + platform::ModulePath());
}

InstallLog::~InstallLog() = default;

uint64_t InstallLog::Now() const { return GetTickCount64() - origin_; }

void InstallLog::Step(const std::wstring& step, const std::wstring& subject,
                      const std::wstring& result, uint64_t started_at) {
  const uint64_t now = Now();
  Write(LogLine(now, step, subject, result, now - started_at));
}

void InstallLog::Line(const std::wstring& text) { Write(LogText(text) + "\r\n"); }

void InstallLog::Write(const std::string& bytes) {
  if (!file_) return;
  const std::lock_guard<std::mutex> hold(mutex_);
  // Line by line, so a run that hangs or crashes still leaves its trail.
  DWORD written = 0;
  (void)WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace installer
