/*
 * Converts the time fields of a ZIP entry into calendar fields and FILETIME ticks.
 */
#include "installer/archive/entry_times.h"

namespace archive {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t Le32Signed(const uint8_t* p) {
  const uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(value);
}

}  // namespace

// Bit fields are unpacked without range checks: date 0x5A21 is 2025-01-01, while a zero date gives
// month 0 and day 0. Seconds are stored in steps of two.
DosDateTime DecodeDosDateTime(uint16_t dos_date, uint16_t dos_time) {
  DosDateTime t;
  t.year = (dos_date >> 9) + 1980;
  t.month = (dos_date >> 5) & 0x0F;
  t.day = dos_date & 0x1F;
  t.hour = dos_time >> 11;
  t.minute = (dos_time >> 5) & 0x3F;
  t.second = 2 * (dos_time & 0x1F);
  return t;
}

uint64_t UnixTimeToFileTime(int32_t seconds) {
  // Widening before the addition keeps times before 1970 valid: -1 becomes 11644473599 seconds
  // after 1601.
  return static_cast<uint64_t>(static_cast<int64_t>(seconds) + 11644473600LL) * 10000000ULL;
}

ExtendedTimes ScanExtendedTimestamp(const uint8_t* extra, size_t size) {
  ExtendedTimes times;
  size_t pos = 0;
  while (size - pos > 4) {
    const uint8_t* block = extra + pos;
    const size_t data_size = Le16(block + 2);
    if (block[0] != 'U' || block[1] != 'T') {
      pos += data_size + 4;
      // Keeps pos below size; past it, the unsigned subtraction in the loop condition would wrap.
      if (pos >= size) break;
      continue;
    }
    const uint8_t* data = block + 4;
    // A block that claims 13 bytes with only 6 left is read as 6: the flags and the first flagged
    // time.
    const size_t available = data_size < size - pos - 4 ? data_size : size - pos - 4;
    if (available < 1) break;
    const uint8_t flags = data[0];
    size_t at = 1;
    std::optional<uint64_t>* slots[] = {&times.last_write, &times.last_access, &times.creation};
    for (int bit = 0; bit < 3; ++bit) {
      if (!(flags & (1 << bit))) continue;
      if (at + 4 > available) break;
      *slots[bit] = UnixTimeToFileTime(Le32Signed(data + at));
      at += 4;
    }
    break;
  }
  return times;
}

}  // namespace archive
