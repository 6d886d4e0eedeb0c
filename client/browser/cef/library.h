// Loading of the engine library into the export table (cef::Api()).
#pragma once

#include <string>

#include "client/browser/cef/exports.h"

namespace cef {

enum class LoadStatus { kLoaded, kLibraryMissing, kExportMissing, kVersionMismatch };

struct LoadOutcome {
  LoadStatus status = LoadStatus::kLibraryMissing;
  std::wstring message;  // for the user; empty when loaded
};

// Checks a filled table: every export present and the version the client is
// built for. Clears the table unless it passes, so nothing calls into a
// library that would misread our structures.
LoadOutcome CheckExports(Exports& api);

#ifdef _WIN32
// Loads `<cef_folder>\libcef.dll` (an absolute folder) and fills cef::Api();
// the first call decides, later calls return its outcome.
LoadOutcome LoadEngineLibrary(const std::wstring& cef_folder);
#endif

}  // namespace cef
