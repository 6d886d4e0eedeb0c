/*
 * Keeps the process's one export table in a function-local static, so it is built, with every
 * pointer null, on the first call.
 */
#include "client/browser/cef/exports.h"

namespace cef {

Exports& Api() {
  static Exports exports;
  return exports;
}

}  // namespace cef
