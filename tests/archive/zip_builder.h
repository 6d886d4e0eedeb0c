// Builds small ZIP archives in memory, damaged on purpose where a test asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

struct ZipEntryPlan {
  std::string name;
  std::string data;
  bool deflate = true;
  uint16_t version_made_by = 0x0014;  // MS-DOS host
  uint32_t external_attributes = 0x20;
  uint16_t dos_date = 0x5A8F;  // 2025-04-15
  uint16_t dos_time = 0x6B2A;  // 13:25:20
  std::string local_extra;
  uint16_t flags = 0;
  // Damage: a wrong checksum, a cut or garbled compressed stream, another
  // method number, a local header that disagrees with the central record.
  bool bad_crc = false;
  size_t cut_compressed = 0;
  bool garble_compressed = false;
  int method_override = -1;
  bool bad_local_signature = false;
};

std::vector<uint8_t> BuildZip(const std::vector<ZipEntryPlan>& entries);

// An extra-field block: 2-byte tag, 2-byte size, data.
std::string ExtraBlock(const char tag[2], const std::string& data);
std::string Le32(uint32_t value);

}  // namespace archive_test
