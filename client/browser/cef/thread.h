// Thread rules of the engine's callbacks, asked of the engine itself. With the
// multi-threaded message loop the engine's TID_UI is a thread of its own, not
// the kit's UI thread. Without the library (native tests against fakes) the
// engine cannot answer, and the check passes.
#pragma once

#include "client/browser/cef/exports.h"
#include "kit/base/thread_check.h"

namespace cef {

// False only when the engine says the caller is not on `id`.
inline bool MaybeOn(cef_thread_id_t id) {
  auto on = Api().currently_on;
  return !on || on(id) != 0;
}

}  // namespace cef

#if defined(ORVEL_THREAD_CHECKS)
#define CEF_CHECK_ON(tid) ::base::CheckThreadRule(::cef::MaybeOn(tid), __func__, "on engine " #tid)
#else
#define CEF_CHECK_ON(tid) ((void)0)
#endif
