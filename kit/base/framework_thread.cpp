/*
 * Runs a message loop on the calling thread and records, per thread, which object is running it,
 * so that Current() can find it.
 */
#include "kit/base/framework_thread.h"

#include <windows.h>

#include "kit/base/message_loop.h"

namespace base {
namespace {

thread_local FrameworkThread* t_current = nullptr;

}  // namespace

FrameworkThread::FrameworkThread(std::string name) : Thread(std::move(name)) {}

FrameworkThread::~FrameworkThread() {
  if (t_current == this) t_current = nullptr;
}

FrameworkThread* FrameworkThread::Current() { return t_current; }

int FrameworkThread::RunOnCurrentThreadWithLoop(MessageLoopType type) {
  (void)type;  // the UI loop is the only kind
  // Kept so that a nested run on the same thread hands Current() back to the outer object.
  FrameworkThread* previous = t_current;
  t_current = this;
  os_thread_id_ = GetCurrentThreadId();
  int code = -1;
  {
    // The inner scope destroys the loop while Current() still returns this object.
    UIMessageLoop loop;
    if (loop.IsValid()) {
      Init();
      code = loop.Run();
      Cleanup();
    }
  }
  t_current = previous;
  return code;
}

}  // namespace base
