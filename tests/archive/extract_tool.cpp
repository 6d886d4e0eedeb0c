// Test helper: extracts an archive with the installer's code and prints one
// line per entry: result code, index, attributes, times, name.
//   orvel_extract <archive.zip> <folder>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "installer/archive/package_extraction.h"
#include "platform/text/utf.h"

namespace {

unsigned long long Ticks(const FILETIME& time) {
  return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void PrintEntry(const ArchiveExtraction& extraction) {
  const ArchiveEntry& e = extraction.entry;
  std::printf("0x%08X %d attr=0x%02lX write=%llu access=%llu create=%llu size=%d %s\n",
              extraction.result, e.index, static_cast<unsigned long>(e.attributes),
              Ticks(e.last_write), Ticks(e.last_access), Ticks(e.creation), e.uncompressed_size,
              platform::WideToUtf8(e.name).c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc != 3) {
    std::fprintf(stderr, "usage: orvel_extract <archive.zip> <folder>\n");
    return 2;
  }
  ArchiveExtraction extraction;
  const bool done = ExtractArchive(argv[2], extraction, argv[1], PrintEntry);
  std::printf("%s 0x%08X\n", done ? "done" : "failed", extraction.result);
  return done ? 0 : 1;
}
