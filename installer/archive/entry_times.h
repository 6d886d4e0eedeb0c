// Entry times: the MS-DOS date and time fields and the "UT" extended
// timestamp block of the local header's extra field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace archive {

// Fields of an MS-DOS date and time; the archive means them as local time.
struct DosDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

DosDateTime DecodeDosDateTime(uint16_t dos_date, uint16_t dos_time);

// Unix seconds to FILETIME ticks (100 ns units since 1601-01-01 UTC).
uint64_t UnixTimeToFileTime(int32_t seconds);

// Times an extended-timestamp block carries, as FILETIME ticks.
struct ExtendedTimes {
  std::optional<uint64_t> last_write;
  std::optional<uint64_t> last_access;
  std::optional<uint64_t> creation;
};

// Scans an extra field block by block for the first "UT" block. A block or a
// time that runs past the field's end is not read.
ExtendedTimes ScanExtendedTimestamp(const uint8_t* extra, size_t size);

}  // namespace archive
