#include "installer/archive/win32_file_functions.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/win/scoped.h"

namespace archive {
namespace {

// The reader asks for entry data in chunks of 16 KB and for headers a few
// bytes at a time; the file is read in larger pieces, since under Wine every
// read call costs several microseconds on top of the copy.
constexpr uLong kDataChunk = 16384;
constexpr DWORD kDataAhead = 256 * 1024;
constexpr DWORD kHeaderAhead = 4096;

struct Stream {
  platform::ScopedHandle handle;
  uint64_t position;  // where the reader stands
  uint64_t system;    // where the system's file pointer stands
  bool failed;
  std::unique_ptr<uint8_t[]> ahead;  // file bytes from ahead_start on
  uint64_t ahead_start;
  DWORD ahead_size;
};

voidpf OpenStream(voidpf, const void* path, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !path)
    return nullptr;
  platform::ScopedHandle handle(CreateFileW(static_cast<const wchar_t*>(path), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return nullptr;
  return new Stream{std::move(handle), 0, 0, false, nullptr, 0, 0};
}

// Reads at the reader's position; the pointer is moved only when a seek or
// a read ahead left it elsewhere.
bool ReadHere(Stream* s, void* buf, DWORD size, DWORD* done) {
  *done = 0;
  if (s->system != s->position) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(s->position);
    if (!SetFilePointerEx(s->handle.get(), to, nullptr, FILE_BEGIN)) return false;
    s->system = s->position;
  }
  if (!ReadFile(s->handle.get(), buf, size, done, nullptr)) {
    s->system = UINT64_MAX;  // unknown after a failure
    return false;
  }
  s->system += *done;
  return true;
}

uLong ReadStream(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  const DWORD window = size >= kDataChunk ? kDataAhead : kHeaderAhead;
  const bool held =
      s->position >= s->ahead_start && s->position + size <= s->ahead_start + s->ahead_size;
  DWORD done = 0;
  if (!held && size > window) {
    if (!ReadHere(s, buf, size, &done)) {
      s->failed = true;
      return 0;
    }
  } else if (size > 0) {
    if (!held) {
      if (!s->ahead) s->ahead = std::make_unique<uint8_t[]>(kDataAhead);
      s->ahead_start = s->position;
      if (!ReadHere(s, s->ahead.get(), window, &s->ahead_size)) {
        s->ahead_size = 0;
        s->failed = true;
        return 0;
      }
    }
    // Fewer bytes than asked for only where the file ends.
    const uint64_t offset = s->position - s->ahead_start;
    done = static_cast<DWORD>(std::min<uint64_t>(size, s->ahead_size - offset));
    std::memcpy(buf, s->ahead.get() + offset, done);
  }
  s->position += done;
  // The reader takes a short read without an error for a zero byte.
  s->failed = done < size;
  return done;
}

// Streams are opened for reading only, so a write reports zero bytes written.
uLong WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  uint64_t target = offset;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    target = s->position + offset;
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(s->handle.get(), &size)) return -1;
    target = static_cast<uint64_t>(size.QuadPart) + offset;
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  // The system refuses a position past this; refused here just the same.
  if (target > static_cast<uint64_t>(INT64_MAX)) return -1;
  s->position = target;
  return 0;
}

int CloseStream(voidpf, voidpf stream) {
  delete static_cast<Stream*>(stream);
  return 0;
}

int ErrorStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->failed ? 1 : 0; }

}  // namespace

zlib_filefunc64_def Win32FileFunctions() {
  zlib_filefunc64_def functions = {};
  functions.zopen64_file = OpenStream;
  functions.zread_file = ReadStream;
  functions.zwrite_file = WriteStream;
  functions.ztell64_file = TellStream;
  functions.zseek64_file = SeekStream;
  functions.zclose_file = CloseStream;
  functions.zerror_file = ErrorStream;
  return functions;
}

}  // namespace archive
