// The entry walk over archives built in memory, whole and damaged.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/archive/archive_walker.h"
#include "installer/archive/entry_times.h"
#include "installer/archive/memory_file.h"
#include "installer/archive/result_codes.h"
#include "tests/archive/zip_builder.h"

namespace archive {
namespace {

using archive_test::BuildZip;
using archive_test::ZipEntryPlan;

// Bytes that do not compress, larger than one copy buffer.
std::string Noise(size_t size) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated. The
  // multiplication wraps modulo 2^32, and the top byte is taken because the low bits of such a
  // generator repeat after short periods.
  std::string s(size, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245 + 12345;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Owns an archive's bytes and the walker that reads them. file_ points into bytes_ and functions_
// is built on the address of file_, so a copied Walk would still refer to the original's members;
// create it in place and leave it there.
class Walk {
 public:
  explicit Walk(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    file_ = {bytes_.data(), bytes_.size()};
    functions_ = MemoryFileFunctions(&file_);
  }
  uint32_t Open() { return walker.Open(&functions_, "archive.zip"); }

  // Reads the entry's data through a 16,384-byte buffer; *code gets the first failure.
  std::string ReadAll(uint32_t* code) {
    std::string data;
    *code = walker.OpenData();
    // Nothing was opened, so there is nothing to close.
    if (*code != kOk) return data;
    std::vector<uint8_t> buffer(16384);
    for (;;) {
      size_t got = 0;
      *code = walker.ReadData(buffer.data(), buffer.size(), &got);
      if (*code != kOk) {
        // The result of this close is dropped on purpose: *code must keep the read failure that
        // came first.
        walker.CloseData();
        return data;
      }
      // A successful read of zero bytes marks the end. The close that follows supplies the final
      // code, so a failure noticed only there still reaches the caller.
      if (got == 0) break;
      data.append(reinterpret_cast<char*>(buffer.data()), got);
    }
    *code = walker.CloseData();
    return data;
  }

  ArchiveWalker walker;

 private:
  std::vector<uint8_t> bytes_;
  MemoryFile file_;
  zlib_filefunc64_def functions_;
};

// Entries are read in the order 2, 0, 1, which covers skipping ahead, going back and stepping to
// the next one.
TEST(ArchiveWalker, ReadsEntriesInAnyOrder) {
  // 40000 bytes need at least three reads through the 16,384-byte buffer.
  ZipEntryPlan big{"../big.bin", Noise(40000)};
  ZipEntryPlan stored{"C:\\sub\\note.txt", "stored text"};
  stored.deflate = false;
  ZipEntryPlan unix_ro{"ro.txt", std::string(20000, 'r')};
  unix_ro.version_made_by = 0x0314;
  // The upper half, 0x8124, is Unix mode 0100444. It has no owner write bit, so the entry is
  // expected as 0x21: archive plus read-only.
  unix_ro.external_attributes = 0x81240000;
  // Flag byte 3 announces a write time and an access time, in that order, and no creation time.
  unix_ro.local_extra = archive_test::ExtraBlock(
      "UT", "\x03" + archive_test::Le32(1700000000) + archive_test::Le32(1700000100));
  Walk walk(BuildZip({big, stored, unix_ro}));
  ASSERT_EQ(walk.Open(), kOk);
  ASSERT_EQ(walk.walker.Count(), 3);

  EntryRecord r;
  ASSERT_EQ(walk.walker.ReadEntry(2, &r), kOk);
  EXPECT_EQ(r.name, L"ro.txt");
  EXPECT_EQ(r.attributes, 0x21u);
  EXPECT_EQ(r.extended.last_write, UnixTimeToFileTime(1700000000));
  EXPECT_EQ(r.extended.last_access, UnixTimeToFileTime(1700000100));
  EXPECT_FALSE(r.extended.creation);
  EXPECT_EQ(r.uncompressed_size, 20000);
  uint32_t code = 0;
  EXPECT_EQ(walk.ReadAll(&code), unix_ro.data);
  EXPECT_EQ(code, kOk);

  // Going back rewinds to the first entry.
  ASSERT_EQ(walk.walker.ReadEntry(0, &r), kOk);
  EXPECT_EQ(r.name, L"../big.bin");  // cleaned, not judged: the writer refuses it
  EXPECT_EQ(r.attributes, 0x20u);
  EXPECT_EQ(r.dos_time.year, 2025);
  EXPECT_FALSE(r.extended.last_write);
  EXPECT_EQ(walk.ReadAll(&code), big.data);
  EXPECT_EQ(code, kOk);

  ASSERT_EQ(walk.walker.ReadEntry(1, &r), kOk);
  EXPECT_EQ(r.name, L"sub\\note.txt");
  // A stored entry is kept uncompressed, so both sizes are the 11 bytes of its text.
  EXPECT_EQ(r.compressed_size, r.uncompressed_size);
  EXPECT_EQ(walk.ReadAll(&code), "stored text");
  EXPECT_EQ(code, kOk);
}

// Puts a sound entry behind each damaged one and checks two things: the damage is reported at the
// expected stage, and the same walker can still read the next entry without being reopened.
TEST(ArchiveWalker, DamagedEntriesFailAloneWithTheirCode) {
  struct Case {
    const char* what;
    ZipEntryPlan damaged;
    uint32_t read_entry;  // code of ReadEntry
    uint32_t read_data;   // code of reading the data to its end
  };
  auto plan = [](auto change) {
    ZipEntryPlan e{"damaged.bin", Noise(50000)};
    change(e);
    return e;
  };
  // An unknown method and a bad local header already fail in ReadEntry, so the kOk in their last
  // column is never compared. The other cases pass ReadEntry and fail once the data is opened,
  // read or closed; flag bit 0 marks an encrypted entry.
  const Case cases[] = {
      {"bad checksum", plan([](ZipEntryPlan& e) { e.bad_crc = true; }), kOk, kCorrupt},
      {"stream cut short", plan([](ZipEntryPlan& e) { e.cut_compressed = 1000; }), kOk,
       kInflateFailed},
      {"garbled stream", plan([](ZipEntryPlan& e) { e.garble_compressed = true; }), kOk,
       kInflateFailed},
      {"unknown method", plan([](ZipEntryPlan& e) { e.method_override = 14; }), kCorrupt, kOk},
      {"encrypted", plan([](ZipEntryPlan& e) { e.flags = 1; }), kOk, kNeedsPassword},
      {"bad local header", plan([](ZipEntryPlan& e) { e.bad_local_signature = true; }), kCorrupt,
       kOk},
  };
  for (const Case& c : cases) {
    ZipEntryPlan after{"after.txt", "still here"};
    Walk walk(BuildZip({c.damaged, after}));
    ASSERT_EQ(walk.Open(), kOk) << c.what;
    EntryRecord r;
    EXPECT_EQ(walk.walker.ReadEntry(0, &r), c.read_entry) << c.what;
    if (c.read_entry == kOk) {
      uint32_t code = 0;
      // The returned bytes are ignored, since some output may precede the failure; only the code
      // counts.
      walk.ReadAll(&code);
      EXPECT_EQ(code, c.read_data) << c.what;
    }
    ASSERT_EQ(walk.walker.ReadEntry(1, &r), kOk) << c.what;
    uint32_t code = 0;
    EXPECT_EQ(walk.ReadAll(&code), "still here") << c.what;
    EXPECT_EQ(code, kOk) << c.what;
  }
}

TEST(ArchiveWalker, ArchiveAfterLeadingBytesKeepsItsEntryTimes) {
  // A self-extracting stub before the first entry; the offsets in the
  // directory do not count it.
  auto times = [](int32_t write, int32_t access) {
    return archive_test::ExtraBlock(
        "UT", "\x03" + archive_test::Le32(write) + archive_test::Le32(access));
  };
  ZipEntryPlan first{"first.txt", "one"};
  first.local_extra = times(1600000000, 1600000100);
  ZipEntryPlan second{"second.bin", Noise(30000)};
  // The foreign block in front makes the scan step over it before it reaches the timestamps.
  second.local_extra = archive_test::ExtraBlock("xx", "pad") + times(1700000000, 1700000100);
  ZipEntryPlan plain{"plain.txt", "dos time only"};
  // The directory gives offset 0 for the first entry, which now starts at byte 5000. The times sit
  // in the local extra field, so they are found only if the walker adds those 5000 bytes.
  std::vector<uint8_t> bytes(5000, 'M');
  const std::vector<uint8_t> zip = BuildZip({first, second, plain});
  bytes.insert(bytes.end(), zip.begin(), zip.end());
  Walk walk(bytes);
  ASSERT_EQ(walk.Open(), kOk);
  struct Expected {
    const char* name;
    std::optional<uint64_t> last_write;
    std::optional<uint64_t> last_access;
  };
  const Expected expected[] = {
      {"first.txt", UnixTimeToFileTime(1600000000), UnixTimeToFileTime(1600000100)},
      {"second.bin", UnixTimeToFileTime(1700000000), UnixTimeToFileTime(1700000100)},
      {"plain.txt", std::nullopt, std::nullopt},
  };
  const ZipEntryPlan* plans[] = {&first, &second, &plain};
  for (int32_t i = 2; i >= 0; --i) {  // backwards too: each entry found anew
    EntryRecord r;
    ASSERT_EQ(walk.walker.ReadEntry(i, &r), kOk) << i;
    EXPECT_EQ(r.extended.last_write, expected[i].last_write) << expected[i].name;
    EXPECT_EQ(r.extended.last_access, expected[i].last_access) << expected[i].name;
    EXPECT_FALSE(r.extended.creation) << expected[i].name;
    uint32_t code = 0;
    EXPECT_EQ(walk.ReadAll(&code), plans[i]->data) << expected[i].name;
    EXPECT_EQ(code, kOk) << expected[i].name;
  }
}

TEST(ArchiveWalker, RefusesWhatIsNoArchive) {
  std::vector<uint8_t> whole = BuildZip({{"a.txt", "abc"}});
  // The end record is 22 bytes long here, so dropping the last 10 leaves a fragment of 12 that
  // cannot be accepted.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      std::vector<uint8_t>(100, 'x'),
      std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),  // download cut
      std::vector<uint8_t>(whole.begin(), whole.end() - 10),                  // end record cut
  };
  for (const auto& bytes : cases) {
    Walk walk(bytes);
    EXPECT_EQ(walk.Open(), kNoFile) << bytes.size();
    // A failed Open must leave the walker closed.
    EXPECT_FALSE(walk.walker.IsOpen());
  }
}

TEST(ArchiveWalker, ZeroEntriesAndBadArguments) {
  Walk walk(BuildZip({}));
  ASSERT_EQ(walk.Open(), kOk);
  EXPECT_EQ(walk.walker.Count(), 0);
  // The first Open is still in force, and a second one is refused instead of replacing it.
  EXPECT_EQ(walk.Open(), kAlreadyOpen);
  EntryRecord r;
  // With no entries, even index 0 is out of range.
  EXPECT_EQ(walk.walker.ReadEntry(0, &r), kBadArguments);
  EXPECT_EQ(walk.walker.ReadEntry(-1, &r), kBadArguments);
  // No ReadEntry has succeeded, so there is no current entry whose data could be opened.
  EXPECT_EQ(walk.walker.OpenData(), kBadArguments);
}

TEST(ArchiveWalker, CentralDirectoryThatEndsEarly) {
  std::vector<uint8_t> bytes = BuildZip({{"a.txt", "abc"}, {"b.txt", "def"}});
  // The end record claims a third entry the directory does not hold.
  const size_t end = bytes.size() - 22;
  // The end record holds two 16-bit little-endian counts, entries on this disk at offset 8 and
  // entries in total at offset 10. Changing both low bytes turns 2 into 3 and keeps them
  // consistent.
  bytes[end + 8] = 3;
  bytes[end + 10] = 3;
  Walk walk(bytes);
  // The false count is not noticed on opening; it shows only when the walk looks for the third
  // entry.
  ASSERT_EQ(walk.Open(), kOk);
  ASSERT_EQ(walk.walker.Count(), 3);
  EntryRecord r;
  EXPECT_EQ(walk.walker.ReadEntry(2, &r), kCorrupt);
  // Unreachable tells an index the directory cannot lead to from an entry that is merely damaged.
  // The failed attempt must not spoil the entries before it, so entry 1 is read afterwards.
  EXPECT_TRUE(walk.walker.Unreachable(2));
  EXPECT_FALSE(walk.walker.Unreachable(1));
  ASSERT_EQ(walk.walker.ReadEntry(1, &r), kOk);
  EXPECT_EQ(r.name, L"b.txt");
}

}  // namespace
}  // namespace archive
