// The engine version the client is built for, and the check of a loaded
// library against it: a different library would misread our structures.
#pragma once

#include <array>
#include <string>

#include "client/browser/cef/exports.h"

namespace cef {

struct EngineVersion {
  // cef_version_info(0..5): CEF major, CEF commit number, Chromium major,
  // minor, build, patch.
  std::array<int, 6> numbers{};
  std::string platform_hash;   // cef_api_hash(0)
  std::string universal_hash;  // cef_api_hash(1)
};

// CEF 3.2454.1344.g2782fb8, Chromium 45.0.2454.101 (Windows).
EngineVersion BuiltForVersion();
// Reads the values of a loaded library (both version functions must be set).
EngineVersion ReadVersion(const Exports& api);
bool SameVersion(const EngineVersion& a, const EngineVersion& b);
// "3.2454.1344 (Chromium 45.0.2454.101)": what a user can compare.
std::wstring DescribeVersion(const EngineVersion& v);
// The message shown when the library is not the one the client needs.
std::wstring VersionMismatchMessage(const EngineVersion& expected, const EngineVersion& found);

}  // namespace cef
