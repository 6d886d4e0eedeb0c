// What unpacking an archive will write, read from its directory alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace archive {

// The uncompressed size of every entry, in archive order. False when the
// bytes hold no archive whose every entry can be read.
bool EntrySizes(const uint8_t* data, size_t size, std::vector<uint64_t>* sizes);

}  // namespace archive
