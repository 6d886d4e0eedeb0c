// Rules that turn an entry's stored fields into a name, attributes and times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/archive/entry_attributes.h"
#include "installer/archive/entry_name.h"
#include "installer/archive/entry_times.h"
#include "tests/archive/zip_builder.h"

namespace archive {
namespace {

struct NameCase {
  const char* stored;
  const wchar_t* cleaned;
  bool safe;
};

TEST(EntryName, CleansAndJudgesEveryName) {
  // Cleaning comes before judging, and the verdict depends on what is left. In "sub/../../x" the
  // first ".." cancels "sub", leaving "../x" with no folder to cancel, so it is refused;
  // "nul/../ok.txt" loses its device name the same way and passes. COM10 passes because the
  // reserved port names end in a single digit. ".. " and "..." are refused as segments because
  // Windows drops trailing spaces and dots.
  const NameCase cases[] = {
      // The documented examples.
      {"a/../b.dll", L"b.dll", true},
      {"x/y/../z.dll", L"z.dll", true},
      {"C:\\dir\\f.txt", L"dir\\f.txt", true},
      {"\\\\server\\f.txt", L"server\\f.txt", true},
      {"sub/f.txt", L"sub/f.txt", true},
      // The cleaning loop repeats and tries the four parent forms.
      {"C:\\C:\\x", L"x", true},
      {"::x", L"x", true},
      {"/etc/passwd", L"etc/passwd", true},
      {"a/..\\b", L"b", true},
      {"a\\../b", L"b", true},
      {"p/q/../r/../s", L"s", true},
      {"dir/./f", L"dir/./f", true},
      {"", L"", true},
      // What cleaning leaves able to leave the base folder.
      {"../x.dll", L"../x.dll", false},
      {"..\\x.dll", L"..\\x.dll", false},
      {"a/..", L"a/..", false},
      {"sub/../../x", L"../x", false},
      {"a\\..\\..\\b", L"..\\b", false},
      {"C:../x", L"../x", false},
      {"..", L"..", false},
      {"dir/.. /f", L"dir/.. /f", false},
      {"dir/.../f", L"dir/.../f", false},
      // Device names, whatever the case, extension or folder.
      {"CON", L"CON", false},
      {"sub/nul.txt", L"sub/nul.txt", false},
      {"com1.dll", L"com1.dll", false},
      {"Lpt9", L"Lpt9", false},
      {"aux .txt", L"aux .txt", false},
      {"conout$", L"conout$", false},
      {"COM10", L"COM10", true},
      {"console.txt", L"console.txt", true},
      {"nul/../ok.txt", L"ok.txt", true},
      // A colon left after cleaning: a device or an alternate data stream.
      {"NUL:", L"NUL:", false},
      {"nul:.txt", L"nul:.txt", false},
      {"AUX:x", L"AUX:x", false},
      {"COM1:x", L"COM1:x", false},
      {"a.txt:stream", L"a.txt:stream", false},
      {"a.txt::$DATA", L"a.txt::$DATA", false},
      {"sub/f:s/g", L"sub/f:s/g", false},
      {"dir/C:x", L"dir/C:x", false},
  };
  for (const NameCase& c : cases) {
    // The judged name is the one cleaning really produced, not the expected column, so the two
    // functions are tested as a chain.
    const std::wstring cleaned = CleanEntryName(DecodeEntryName(c.stored));
    EXPECT_EQ(cleaned, c.cleaned) << c.stored;
    EXPECT_EQ(IsSafeEntryName(cleaned), c.safe) << c.stored;
  }
}

TEST(EntryName, RefusesUncleanedAbsoluteForms) {
  // These names skip the cleaning, so the check has to refuse a rooted or drive form by itself.
  // "C:\x" would come out of cleaning as plain "x" and pass.
  for (const wchar_t* name : {L"\\x", L"/x", L"C:\\x", L"C:x", L"\\\\?\\C:\\x"}) {
    EXPECT_FALSE(IsSafeEntryName(name)) << name;
  }
}

// Names are read as UTF-8 whatever the entry's language flag says, up to the
// first zero byte; ill-formed bytes are replaced as everywhere else (one
// U+FFFD per maximal invalid subsequence, tests/platform/utf_test.cpp).
TEST(EntryName, DecodesUtf8IntoUtf16Units) {
  struct Case {
    std::string stored;
    std::wstring decoded;
  };
  const Case cases[] = {
      {"plain.dll", L"plain.dll"},
      {"\xE5\xAE\x89\xE8\xA3\x85.exe", std::wstring{0x5B89, 0x88C5} + L".exe"},
      {"\xF0\x9F\x98\x80", std::wstring{0xD83D, 0xDE00}},
      {"a\xFF"
       "b",
       std::wstring{L'a', 0xFFFD, L'b'}},
      {"\xC0\x80", std::wstring{0xFFFD, 0xFFFD}},
      {"\xED\xA0\x80", std::wstring{0xFFFD, 0xFFFD, 0xFFFD}},
      {"\xC3(", std::wstring{0xFFFD, L'('}},
      {"end\xE6\x97", std::wstring{L'e', L'n', L'd', 0xFFFD}},
      {std::string("cut\0here", 8), L"cut"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeEntryName(c.stored), c.decoded) << c.stored;
}

TEST(EntryName, KeepsAtMostTheFieldLessItsTerminator) {
  EXPECT_EQ(DecodeEntryName(std::string(300, 'n')), std::wstring(kNameUnits - 1, L'n'));
  // A pair that does not fit is left out whole.
  const std::wstring decoded = DecodeEntryName(std::string(258, 'n') + "\xF0\x9F\x98\x80");
  // 258 letters and a surrogate pair need 260 units; the result stops at 258 instead of ending in
  // half a pair.
  EXPECT_EQ(decoded, std::wstring(258, L'n'));
}

TEST(EntryAttributes, FollowTheHostThatMadeTheEntry) {
  struct Case {
    uint16_t version_made_by;
    uint32_t external;
    uint32_t expected;
  };
  // The high byte of version_made_by names the host and the low byte does not affect the result.
  // DOS-like hosts use the low attribute bits directly. Unix-like hosts use the mode in the upper
  // half: 0x41ED is a folder its owner may write, giving 0x10 + 0x20 = 0x30, while 0x4160 lacks
  // the owner write bit 0x80 and gains read-only, 0x31. A mode of zero lacks that bit as well,
  // hence 0x21.
  const Case cases[] = {
      {0x0014, 0x20, 0x20},        // MS-DOS archive
      {0x0014, 0x21, 0x21},        // read-only
      {0x0014, 0x16, 0x16},        // hidden, system, folder
      {0x0014, 0x81A40020, 0x20},  // upper half ignored on DOS hosts
      {0x0714, 0x03, 0x03},        // host 7
      {0x0B14, 0x10, 0x10},        // host 11 (NTFS)
      {0x0E14, 0x22, 0x22},        // host 14 (VFAT)
      {0x0314, 0x81A40000, 0x20},  // Unix 0100644
      {0x0314, 0x81240000, 0x21},  // Unix 0100444: no owner write
      {0x031E, 0x41ED0010, 0x30},  // Unix folder 040755 (+ DOS folder bit)
      {0x0314, 0x41600000, 0x31},  // Unix folder 040500
      {0x0314, 0x00000000, 0x21},  // Unix host, nothing stored
      {0x0314, 0x81A40007, 0x20},  // DOS bits on a Unix host are not read
      {0x1314, 0x81A40000, 0x20},  // host 19 (OS X) reads as Unix
      {0x0A14, 0x00000020, 0x21},  // host 10 (TOPS-20) reads as Unix
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryAttributes(c.version_made_by, c.external), c.expected)
        << std::hex << c.version_made_by << " " << c.external;
  }
}

TEST(EntryTimes, DecodesDosFields) {
  // The date 0x5A8F splits into 7, 4 and 5 bits: 45, 4 and 15, with years counted from 1980. The
  // time 0x6B2A splits into 5, 6 and 5 bits: 13, 25 and 10, with seconds stored in steps of two.
  const DosDateTime t = DecodeDosDateTime(0x5A8F, 0x6B2A);
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
            std::vector<int>({2025, 4, 15, 13, 25, 20}));
  // Fields are not checked against the calendar: with all bits set, month 15 and hour 31 come out
  // as stored.
  const DosDateTime max = DecodeDosDateTime(0xFFFF, 0xFFFF);
  EXPECT_EQ(std::vector<int>({max.year, max.month, max.day, max.hour, max.minute, max.second}),
            std::vector<int>({2107, 15, 31, 31, 63, 62}));
}

TEST(EntryTimes, ConvertsUnixSecondsToFileTime) {
  // FILETIME counts 100 ns steps from 1601, and 1970 lies 11644473600 seconds later. One second is
  // therefore 10000000 steps, and negative Unix times still give a positive result.
  EXPECT_EQ(UnixTimeToFileTime(0), 116444736000000000ULL);
  EXPECT_EQ(UnixTimeToFileTime(1), 116444736010000000ULL);
  EXPECT_EQ(UnixTimeToFileTime(-1), 116444735990000000ULL);
  EXPECT_EQ(UnixTimeToFileTime(INT32_MAX), (2147483647ULL + 11644473600ULL) * 10000000ULL);
  EXPECT_EQ(UnixTimeToFileTime(INT32_MIN), (11644473600ULL - 2147483648ULL) * 10000000ULL);
}

TEST(EntryTimes, ScansTheExtraFieldForTheFirstUtBlock) {
  using archive_test::ExtraBlock;
  using archive_test::Le32;
  const std::string w = Le32(1000), a = Le32(2000), c = Le32(3000);
  const uint64_t W = UnixTimeToFileTime(1000), A = UnixTimeToFileTime(2000),
                 C = UnixTimeToFileTime(3000);
  struct Case {
    const char* what;
    std::string extra;
    std::optional<uint64_t> write, access, creation;
  };
  // Flag bits 1, 2 and 4 stand for write, access and creation; only the announced times are
  // present, packed in that order, so a lone creation time comes first. Cutting the full block to
  // 11 bytes leaves 4 of header, 1 of flags, 4 of write time and 2 stray bytes, so only the write
  // time is read. The shortened "xx" block still claims 8 bytes; skipping them lands at offset 12
  // of 15, inside the UT block, where no whole header remains.
  const Case cases[] = {
      {"empty", "", {}, {}, {}},
      {"write only", ExtraBlock("UT", "\x01" + w), W, {}, {}},
      {"all three", ExtraBlock("UT", "\x07" + w + a + c), W, A, C},
      {"creation only", ExtraBlock("UT", "\x04" + w), {}, {}, W},
      {"write and creation", ExtraBlock("UT", "\x05" + w + c), W, {}, C},
      {"after another block",
       ExtraBlock("ux", "\x01\x04" + Le32(0)) + ExtraBlock("UT", "\x01" + w),
       W,
       {},
       {}},
      {"first UT wins", ExtraBlock("UT", "\x01" + w) + ExtraBlock("UT", "\x01" + a), W, {}, {}},
      {"negative time",
       ExtraBlock("UT", "\x01" + Le32(0xFFFFFFFF)),
       UnixTimeToFileTime(-1),
       {},
       {}},
      // Flags promise more than the block holds: only whole times are read.
      {"short block", ExtraBlock("UT", "\x03" + w), W, {}, {}},
      {"block past the field", ExtraBlock("UT", "\x07" + w + a + c).substr(0, 11), W, {}, {}},
      {"flag byte only", ExtraBlock("UT", "\x01"), {}, {}, {}},
      {"size past the field",
       ExtraBlock("xx", std::string(8, 'x')).substr(0, 6) + ExtraBlock("UT", "\x01" + w),
       {},
       {},
       {}},
      {"header alone", ExtraBlock("UT", ""), {}, {}, {}},
  };
  for (const Case& k : cases) {
    const ExtendedTimes t =
        ScanExtendedTimestamp(reinterpret_cast<const uint8_t*>(k.extra.data()), k.extra.size());
    EXPECT_EQ(t.last_write, k.write) << k.what;
    EXPECT_EQ(t.last_access, k.access) << k.what;
    EXPECT_EQ(t.creation, k.creation) << k.what;
  }
}

TEST(EntryPath, SplitsAtTheLastSeparator) {
  struct Case {
    const wchar_t* name;
    const wchar_t* folder;
    const wchar_t* file;
  };
  // The folder part keeps its separator, so folder and file joined give back the name. Either
  // slash counts, and a name ending in one has an empty file part.
  const Case cases[] = {
      {L"f.txt", L"", L"f.txt"},
      {L"sub/dir/f.txt", L"sub/dir/", L"f.txt"},
      {L"a\\b/c", L"a\\b/", L"c"},
      {L"dir/", L"dir/", L""},
  };
  for (const Case& c : cases) {
    const EntryPath parts = SplitEntryPath(c.name);
    EXPECT_EQ(parts.folder, c.folder) << c.name;
    EXPECT_EQ(parts.file, c.file) << c.name;
  }
}

}  // namespace
}  // namespace archive
