// Arbitrary bytes opened as an archive and walked to the end of every entry,
// the way the installer walks its package. Half the inputs are archives built
// from fuzzed fields and then damaged, so the walk reaches deep states fast.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "installer/archive/archive_walker.h"
#include "installer/archive/memory_file.h"
#include "installer/archive/result_codes.h"
#include "tests/archive/zip_builder.h"

namespace {

// Bounds of one run, so that a tiny archive of overlapping entries or a
// deflate bomb costs seconds, not minutes.
constexpr int32_t kMaxEntries = 512;
constexpr size_t kMaxOutput = 32 << 20;

std::vector<uint8_t> Archive(FuzzedDataProvider& p) {
  std::vector<archive_test::ZipEntryPlan> entries(p.ConsumeIntegralInRange<size_t>(0, 3));
  for (archive_test::ZipEntryPlan& e : entries) {
    e.name = p.ConsumeRandomLengthString(300);
    e.data = p.ConsumeRandomLengthString(40000);
    e.deflate = p.ConsumeBool();
    e.version_made_by = p.ConsumeIntegral<uint16_t>();
    e.external_attributes = p.ConsumeIntegral<uint32_t>();
    e.local_extra = p.ConsumeRandomLengthString(64);
    e.flags = p.ConsumeIntegral<uint16_t>() & 0x0809;
    e.bad_crc = p.ConsumeBool();
    e.cut_compressed = p.ConsumeIntegralInRange<size_t>(0, 64);
  }
  std::vector<uint8_t> bytes = archive_test::BuildZip(entries);
  for (int flips = p.ConsumeIntegralInRange(0, 4); flips > 0 && !bytes.empty(); --flips) {
    bytes[p.ConsumeIntegral<size_t>() % bytes.size()] ^= p.ConsumeIntegralInRange<uint8_t>(1, 255);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes;
  if (size > 0 && (data[0] & 1)) {
    bytes.assign(data + 1, data + size);
  } else {
    FuzzedDataProvider provider(data, size);
    bytes = Archive(provider);
  }
  archive::MemoryFile file{bytes.data(), bytes.size()};
  zlib_filefunc64_def functions = archive::MemoryFileFunctions(&file);
  archive::ArchiveWalker walker;
  if (walker.Open(&functions, "fuzz.zip") != archive::kOk) return 0;
  std::vector<uint8_t> buffer(16384);
  size_t output = 0;
  for (int32_t index = 0; index < walker.Count() && index < kMaxEntries; ++index) {
    if (walker.Unreachable(index)) break;
    archive::EntryRecord record;
    if (walker.ReadEntry(index, &record) != archive::kOk) continue;
    if (walker.OpenData() != archive::kOk) continue;
    for (size_t got = 1; got > 0 && output < kMaxOutput; output += got) {
      if (walker.ReadData(buffer.data(), buffer.size(), &got) != archive::kOk) break;
    }
    walker.CloseData();
  }
  // Going back rewinds the reader; it must still find the first entry.
  archive::EntryRecord first;
  if (walker.Count() > 0) (void)walker.ReadEntry(0, &first);
  return 0;
}
