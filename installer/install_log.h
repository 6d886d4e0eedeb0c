// The installer's plain-text log in the user's temporary folder: each step,
// its result and how long it took. Writing it never affects the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/win/scoped.h"

namespace installer {

class InstallLog {
 public:
  // Starts the run's own log, "brsvgw2_install_<UTC time>-<process>.log" in
  // the temporary folder; without one every call does nothing.
  InstallLog();
  ~InstallLog();
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  // Milliseconds since the log began: a step's start for Step().
  uint64_t Now() const;
  void Step(const std::wstring& step, const std::wstring& subject, const std::wstring& result,
            uint64_t started_at);
  void Line(const std::wstring& text);

  // %TEMP% with its trailing "\"; empty when unknown.
  static std::wstring Folder();

 private:
  void Write(const std::string& bytes);

  platform::ScopedHandle file_;
  uint64_t origin_ = 0;
};

}  // namespace installer
