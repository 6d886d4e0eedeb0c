// The installer's plain-text log in the user's temporary folder: each step,
// its result and how long it took. Writing it never affects the run. Any
// thread may write; each line is written whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>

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

  // Runs `work` as one step and logs what it returns: a result text, or a
  // Said (the text and whether the step succeeded). Returns the same.
  struct Said {
    bool ok;
    std::wstring text;
  };
  template <typename Work>
  auto Timed(const std::wstring& step, const std::wstring& subject, Work&& work) {
    const uint64_t at = Now();
    auto result = work();
    if constexpr (std::is_same_v<decltype(result), Said>) {
      Step(step, subject, result.text, at);
    } else {
      Step(step, subject, result, at);
    }
    return result;
  }

  // The log file's full path; empty when there is none.
  const std::wstring& Path() const { return path_; }

  // %TEMP% with its trailing "\"; empty when unknown.
  static std::wstring Folder();

 private:
  void Write(const std::string& bytes);

  std::mutex mutex_;
  platform::ScopedHandle file_;
  std::wstring path_;
  uint64_t origin_ = 0;
};

}  // namespace installer
