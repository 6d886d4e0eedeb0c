/*
 * Walks the archive from memory and collects one size per entry; a failure midway returns false
 * with the sizes read so far left in the vector.
 */
#include "installer/archive/archive_sizes.h"

#include "installer/archive/archive_walker.h"
#include "installer/archive/memory_file.h"
#include "installer/archive/result_codes.h"

namespace archive {

bool EntrySizes(const uint8_t* data, size_t size, std::vector<uint64_t>* sizes) {
  sizes->clear();
  MemoryFile file{data, size};
  zlib_filefunc64_def functions = MemoryFileFunctions(&file);
  ArchiveWalker walker;
  if (walker.Open(&functions, "package") != kOk) return false;
  for (int32_t index = 0; index < walker.Count(); ++index) {
    EntryRecord record;
    if (walker.ReadEntry(index, &record) != kOk) return false;
    // The record holds the size as a signed 32-bit value: 3000000000 sits there as -1294967296,
    // and the cast keeps that sign out of the 64-bit result.
    sizes->push_back(static_cast<uint32_t>(record.uncompressed_size));
  }
  return true;
}

}  // namespace archive
