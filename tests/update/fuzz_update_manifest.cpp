// Fuzzes the manifest parser: whatever it accepts holds to the bounds, and a
// manifest written back from what was parsed parses to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/update/update_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  update::Manifest m;
  if (update::ParseManifest(bytes, &m) != update::ManifestError::kNone) return 0;
  if (m.size == 0 || m.size > update::kMaxInstallerBytes) __builtin_trap();
  if (m.installer.path.empty() || m.installer.path[0] != '/') __builtin_trap();
  std::string again = "{\"version\":\"" + update::VersionText(m.version) + "\",\"installer\":\"" +
                      m.installer.origin.scheme + "://" + m.installer.origin.host + ":" +
                      std::to_string(m.installer.origin.port) + m.installer.path +
                      "\",\"size\":" + std::to_string(m.size) + ",\"sha256\":\"" +
                      update::HexOf(m.sha256.data(), m.sha256.size()) + "\"}";
  update::Manifest back;
  if (update::ParseManifest(again, &back) != update::ManifestError::kNone) __builtin_trap();
  if (back.version != m.version || !(back.installer.origin == m.installer.origin) ||
      back.installer.path != m.installer.path || back.size != m.size || back.sha256 != m.sha256) {
    __builtin_trap();
  }
  return 0;
}
