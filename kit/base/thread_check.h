// Named kit threads and the check of a function's thread rule. The check is
// compiled into test and debug builds (ORVEL_THREAD_CHECKS, set unless the
// build is a release): a call on the wrong thread prints where it happened
// and ends the process at once, before it can corrupt state unseen.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "kit/base/thread_manager.h"

namespace base {

// The kit thread of the UI: the process's main thread running the UI loop.
inline constexpr int kUiThread = 0;

[[noreturn]] inline void ThreadRuleBroken(const char* function, const char* rule) {
  std::fprintf(stderr, "thread rule broken: %s must run %s\n", function, rule);
  std::fflush(stderr);
  std::abort();
}

inline void CheckThreadRule(bool kept, const char* function, const char* rule) {
  if (!kept) ThreadRuleBroken(function, rule);
}

}  // namespace base

#if defined(ORVEL_THREAD_CHECKS)
// The calling function runs on (or off) the kit thread `id`.
#define KIT_CHECK_ON_THREAD(id) \
  ::base::CheckThreadRule(::base::ThreadManager::CurrentThreadId() == (id), __func__, "on " #id)
#define KIT_CHECK_OFF_THREAD(id) \
  ::base::CheckThreadRule(::base::ThreadManager::CurrentThreadId() != (id), __func__, "off " #id)
#else
#define KIT_CHECK_ON_THREAD(id) ((void)0)
#define KIT_CHECK_OFF_THREAD(id) ((void)0)
#endif
