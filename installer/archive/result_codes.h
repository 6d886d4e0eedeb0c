// Result codes of the archive reader operations. The installer stores them
// and does not act on them.
#pragma once

#include <cstdint>

namespace archive {

inline constexpr uint32_t kOk = 0;
// A file cannot be opened or created, or the archive is no readable ZIP file.
inline constexpr uint32_t kNoFile = 0x200;
inline constexpr uint32_t kWriteFailed = 0x400;
// The archive is damaged (a header does not match, a checksum is wrong).
inline constexpr uint32_t kCorrupt = 0x700;
inline constexpr uint32_t kReadFailed = 0x800;
inline constexpr uint32_t kNeedsPassword = 0x1000;
// The entry's name would place it outside the base folder; nothing is written.
inline constexpr uint32_t kUnsafeName = 0x2000;
inline constexpr uint32_t kBadArguments = 0x10000;
inline constexpr uint32_t kNotReader = 0x80000;
inline constexpr uint32_t kAlreadyOpen = 0x1000000;
inline constexpr uint32_t kInflateFailed = 0x5000000;

}  // namespace archive
