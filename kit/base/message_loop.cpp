#include "kit/base/message_loop.h"

#include <windows.h>

#include <mutex>
#include <vector>

#include "kit/base/message_guard.h"
#include "kit/base/thread_manager.h"

namespace base {
namespace {

constexpr UINT kMsgRunTasks = WM_APP + 0x3A0;
constexpr UINT_PTR kDelayTimer = 1;
const wchar_t kTaskWindowClass[] = L"KitTaskWindow";

}  // namespace

// The loop's task window: a message-only window, so tasks also run inside
// modal loops (message boxes, moving and sizing).
class UIMessageLoopImpl : public MessageLoopProxy {
 public:
  UIMessageLoopImpl() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!GetClassInfoExW(instance, kTaskWindowClass, &wc)) {
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &UIMessageLoopImpl::WndProc;
      wc.hInstance = instance;
      wc.lpszClassName = kTaskWindowClass;
      RegisterClassExW(&wc);
    }
    hwnd_ = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            instance, nullptr);
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  ~UIMessageLoopImpl() override { Stop(); }

  void Stop() {
    HWND hwnd;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hwnd = hwnd_;
      hwnd_ = nullptr;
    }
    if (hwnd) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      DestroyWindow(hwnd);
    }
  }

  bool Valid() const { return hwnd_ != nullptr; }

  void Wake() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (hwnd_ && !wake_pending_) {
      wake_pending_ = PostMessageW(hwnd_, kMsgRunTasks, 0, 0) != FALSE;
    }
  }

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<UIMessageLoopImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && (msg == kMsgRunTasks || (msg == WM_TIMER && wparam == kDelayTimer))) {
      self->RunDueTasks();
      return 0;
    }
    // Any program can find this window and post it WM_CLOSE; without it no
    // task of the thread would ever run again. It ends with its loop only.
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }

  void RunDueTasks() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wake_pending_ = false;
    }
    // One task at a time from the queue: when a task runs a modal loop (a
    // message box), a run inside it goes on with this batch in posting order.
    // At most the tasks due now, so a task that posts itself cannot starve
    // the window messages.
    const TaskQueue::Clock::time_point now = TaskQueue::Clock::now();
    TaskQueue::Task task;
    for (size_t left = Queue().CountDue(now); left > 0 && Queue().TakeNextDue(now, &task); --left) {
      task();
    }
    int64_t next = Queue().MillisecondsUntilNext(TaskQueue::Clock::now());
    HWND hwnd = hwnd_;
    if (!hwnd) return;
    if (next < 0) {
      KillTimer(hwnd, kDelayTimer);
    } else if (next == 0) {
      Wake();
    } else {
      SetTimer(hwnd, kDelayTimer, static_cast<UINT>(next > 0x7FFFFFFF ? 0x7FFFFFFF : next),
               nullptr);
    }
  }

  std::mutex mutex_;
  HWND hwnd_ = nullptr;
  bool wake_pending_ = false;
};

UIMessageLoop::UIMessageLoop() : impl_(std::make_shared<UIMessageLoopImpl>()) {
  ThreadManager::SetCurrentLoop(impl_);
  // Before any window of the thread exists: also the modal loops inside it
  // (message boxes, moving and sizing) take messages through the guard.
  GuardPostedMessages(GetCurrentThreadId());
}

UIMessageLoop::~UIMessageLoop() {
  EndMessageGuards();
  ThreadManager::SetCurrentLoop(nullptr);
  impl_->Stop();
}

bool UIMessageLoop::IsValid() const { return impl_->Valid(); }

int UIMessageLoop::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace base
