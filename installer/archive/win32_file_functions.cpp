#include "installer/archive/win32_file_functions.h"

#include <windows.h>

#include <cstdint>
#include <utility>

#include "platform/win/scoped.h"

namespace archive {
namespace {

struct Stream {
  platform::ScopedHandle handle;
  uint64_t position;  // kept here so the reader's seek before every read is free
  bool failed;
};

voidpf OpenStream(voidpf, const void* path, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !path)
    return nullptr;
  platform::ScopedHandle handle(CreateFileW(static_cast<const wchar_t*>(path), GENERIC_READ,
                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return nullptr;
  return new Stream{std::move(handle), 0, false};
}

bool MoveTo(Stream* s, uint64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(s->handle.get(), to, nullptr, FILE_BEGIN)) return false;
  s->position = position;
  return true;
}

uLong ReadStream(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  DWORD done = 0;
  if (!ReadFile(s->handle.get(), buf, size, &done, nullptr)) {
    s->failed = true;
    MoveTo(s, s->position);  // the system's position is unknown after a failure
    return 0;
  }
  s->position += done;
  // The reader takes a short read without an error for a zero byte.
  s->failed = done < size;
  return done;
}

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
  if (target == s->position) return 0;
  return MoveTo(s, target) ? 0 : -1;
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
