/*
 * Maps an entry's external attributes to DOS attribute bits, by host.
 */
#include "installer/archive/entry_attributes.h"

namespace archive {

uint32_t EntryAttributes(uint16_t version_made_by, uint32_t external_attributes) {
  const unsigned host = version_made_by >> 8;
  if (host == 0 || host == 7 || host == 11 || host == 14) return external_attributes & 0xFF;
  uint32_t attributes = kAttrArchive;
  if (external_attributes & 0x40000000) attributes |= kAttrFolder;
  // A Unix folder with mode 0755 (0x41ED0000) gives 0x30; a file with mode 0444 (0x81240000) gives
  // 0x21.
  if (!(external_attributes & 0x00800000)) attributes |= kAttrReadOnly;
  return attributes;
}

}  // namespace archive
