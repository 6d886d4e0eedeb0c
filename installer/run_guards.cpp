#include "installer/run_guards.h"

#include "installer/product.h"

namespace installer {

InstallerLock::InstallerLock() {
  // The session's namespace: the install folder is the user's own.
  mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\gamenest.brsvgw2.orvelsetup");
  if (!mutex_) return;  // no lock to be had: go on rather than never install
  const DWORD wait = WaitForSingleObject(mutex_, 0);
  owned_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;  // abandoned: it ended
  held_elsewhere_ = wait == WAIT_TIMEOUT;
}

InstallerLock::~InstallerLock() {
  if (owned_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace installer
