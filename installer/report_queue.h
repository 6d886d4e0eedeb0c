// The install reports, off the player's path: each step's report is queued
// once the step has completed and sent, in order, on a thread of its own;
// the run waits for them, bounded, at its end.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "installer/install_log.h"

namespace installer {

class ReportQueue {
 public:
  ReportQueue(InstallLog& log, std::wstring uid);
  ~ReportQueue();  // as Finish(0)
  ReportQueue(const ReportQueue&) = delete;
  ReportQueue& operator=(const ReportQueue&) = delete;

  void Send(const std::wstring& step);
  // Waits up to `wait_ms` for every queued report; those not yet sent then
  // are logged as such and the thread writes nothing more. Each request has
  // its own deadline, so a thread left behind ends soon after; the process
  // may end before it.
  void Finish(DWORD wait_ms);

  struct State;  // shared with the sending thread, which may outlive this

 private:
  std::shared_ptr<State> state_;
};

}  // namespace installer
