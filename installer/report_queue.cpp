#include "installer/report_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "installer/product.h"
#include "installer/telemetry/install_report.h"

namespace installer {

struct ReportQueue::State {
  InstallLog* log;  // written only while `open`, under `mutex`
  std::wstring uid;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::wstring> waiting;
  bool sending = false;
  bool open = true;
};

namespace {

void SendAll(const std::shared_ptr<ReportQueue::State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  while (!state->waiting.empty() && state->open) {
    const std::wstring step = state->waiting.front();
    state->sending = true;
    lock.unlock();
    const uint64_t at = state->log->Now();
    const int code = SendInstallReport(state->uid, kGameCode, step);
    lock.lock();
    state->sending = false;
    if (!state->open) break;
    const wchar_t* said = code == 0 ? L"sent" : code == 2 ? L"timed out" : L"failed";
    state->log->Step(L"report", step, std::to_wstring(code) + L" " + said, at);
    state->waiting.pop_front();
    state->changed.notify_all();
  }
}

}  // namespace

ReportQueue::ReportQueue(InstallLog& log, std::wstring uid) : state_(std::make_shared<State>()) {
  state_->log = &log;
  state_->uid = std::move(uid);
}

ReportQueue::~ReportQueue() { Finish(0); }

void ReportQueue::Send(const std::wstring& step) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->open) return;
  state_->waiting.push_back(step);
  if (state_->waiting.size() == 1 && !state_->sending) {
    // The one sender, started anew whenever the queue was idle.
    std::thread([state = state_] { SendAll(state); }).detach();
  }
}

void ReportQueue::Finish(DWORD wait_ms) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (!state_->open) return;
  (void)state_->changed.wait_for(lock, std::chrono::milliseconds(wait_ms),
                                 [&] { return state_->waiting.empty(); });
  for (const std::wstring& step : state_->waiting) {
    state_->log->Step(L"report", step, L"not sent in time", state_->log->Now());
  }
  state_->open = false;
}

}  // namespace installer
