// A read-only file interface over bytes in memory, for the ZIP reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include <ioapi.h>

namespace archive {

struct MemoryFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Functions that read `file` (it must outlive every stream they open); the
// path given to the ZIP reader is not looked at.
zlib_filefunc64_def MemoryFileFunctions(const MemoryFile* file);

}  // namespace archive
