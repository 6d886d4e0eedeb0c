/*
 * Brackets the loop's run: the thread is registered before Start() and stays registered until
 * Stop() has returned.
 */
#include "tests/lib/testkit/host_thread.h"

#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace testkit {

void HostThread::Init() {
  base::ThreadManager::RegisterThread(base::kUiThread);
  Start();
}

void HostThread::Cleanup() {
  Stop();
  SetThreadWasQuitProperly(true);
  base::ThreadManager::UnregisterThread();
}

}  // namespace testkit
