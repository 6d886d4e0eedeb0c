/*
 * Accepts or refuses a filled export table: the version functions must exist, the version they
 * report must equal the built-in one, and then no listed entry may be null. Each refusal sets a
 * status and a message and empties the table.
 */
#include "client/browser/cef/library.h"

#include "client/browser/cef/version.h"

namespace cef {

LoadOutcome CheckExports(Exports& api) {
  LoadOutcome outcome;
  const EngineVersion expected = BuiltForVersion();
  // ReadVersion calls both pointers without testing them, so they are tested here. With no version
  // to read, the message shows the found version as zeros.
  if (!api.version_info || !api.api_hash) {
    outcome.status = LoadStatus::kVersionMismatch;
    outcome.message = VersionMismatchMessage(expected, EngineVersion{});
    api = Exports{};
    return outcome;
  }
  const EngineVersion found = ReadVersion(api);
  if (!SameVersion(expected, found)) {
    outcome.status = LoadStatus::kVersionMismatch;
    outcome.message = VersionMismatchMessage(expected, found);
    api = Exports{};
    return outcome;
  }
  bool complete = true;
// One null entry turns complete false, and the && keeps it false for the rest of the list.
#define ORVEL_CEF_CHECK_EXPORT(name, ret, params) complete = complete && api.name != nullptr;
  ORVEL_CEF_EXPORTS(ORVEL_CEF_CHECK_EXPORT)
#undef ORVEL_CEF_CHECK_EXPORT
  if (!complete) {
    outcome.status = LoadStatus::kExportMissing;
    outcome.message = VersionMismatchMessage(expected, found);
    api = Exports{};
    return outcome;
  }
  outcome.status = LoadStatus::kLoaded;
  return outcome;
}

}  // namespace cef
