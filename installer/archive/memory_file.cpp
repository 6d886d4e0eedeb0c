/*
 * Serves the ZIP reader from a block of memory through a table of callbacks. Opening allocates a
 * stream with its own position, reads and seeks move it, and closing frees it, so several streams
 * can read one MemoryFile at the same time. The bytes stay the caller's; only a pointer to them is
 * kept.
 */
#include "installer/archive/memory_file.h"

#include <cstdio>
#include <cstring>

namespace archive {
namespace {

struct Stream {
  const MemoryFile* file;
  uint64_t position;
  bool short_read;
};

voidpf OpenStream(voidpf opaque, const void*, int mode) {
  // Modes that ask for writing are refused with null, which the reader takes as a failed open.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new Stream{static_cast<const MemoryFile*>(opaque), 0, false};
}

uLong ReadStream(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  const uint64_t left = s->position < s->file->size ? s->file->size - s->position : 0;
  const uLong count = left < size ? static_cast<uLong>(left) : size;
  if (count > 0) std::memcpy(buf, s->file->data + s->position, count);
  s->position += count;
  // The reader takes a short read without an error for a zero byte.
  s->short_read = count < size;
  return count;
}

uLong WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = s->file->size;
      break;
    default:
      return -1;
  }
  // Subtracting instead of adding avoids overflow: with size 100, base 90 and offset 20, 90
  // exceeds 80 and the seek fails. Seeking exactly to the end is allowed.
  if (offset > s->file->size || base > s->file->size - offset) return -1;
  s->position = base + offset;
  return 0;
}

int CloseStream(voidpf, voidpf stream) {
  delete static_cast<Stream*>(stream);
  return 0;
}

// Reflects the latest read only: one that stops exactly at the end is no error, one asking for
// more is.
int ErrorStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->short_read; }

}  // namespace

zlib_filefunc64_def MemoryFileFunctions(const MemoryFile* file) {
  zlib_filefunc64_def functions = {};
  functions.zopen64_file = OpenStream;
  functions.zread_file = ReadStream;
  functions.zwrite_file = WriteStream;
  functions.ztell64_file = TellStream;
  functions.zseek64_file = SeekStream;
  functions.zclose_file = CloseStream;
  functions.zerror_file = ErrorStream;
  // The cast is needed because opaque is a non-const pointer; OpenStream restores the const.
  functions.opaque = const_cast<MemoryFile*>(file);
  return functions;
}

}  // namespace archive
