// The file attribute word of an entry, from the host that made it.
#pragma once

#include <cstdint>

namespace archive {

inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrFolder = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;

// Hosts 0 (MS-DOS), 7, 11 and 14 store DOS attributes in the low byte of the
// external attributes; every other host is read as Unix: the mode sits in
// the upper half (bit 30 a folder, bit 23 the owner-write bit).
uint32_t EntryAttributes(uint16_t version_made_by, uint32_t external_attributes);

}  // namespace archive
