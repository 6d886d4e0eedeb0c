// Walks the entries of a ZIP archive with the minizip reader over a file
// interface the caller supplies (Win32 handles in the installer, memory in
// tests), decoding what the installer needs of each entry. No Windows here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <unzip.h>

#include "installer/archive/entry_times.h"

namespace archive {

// One entry as the archive describes it, decoded and with its name cleaned.
struct EntryRecord {
  std::wstring name;
  uint32_t attributes = 0;
  DosDateTime dos_time;    // local time of the machine that reads it
  ExtendedTimes extended;  // from the local header; overrides dos_time
  int32_t compressed_size = 0;
  int32_t uncompressed_size = 0;
};

class ArchiveWalker {
 public:
  ArchiveWalker() = default;
  ArchiveWalker(const ArchiveWalker&) = delete;
  ArchiveWalker& operator=(const ArchiveWalker&) = delete;
  ~ArchiveWalker() { Close(); }

  // Locates the central directory and positions on the first entry.
  // kNoFile when the file cannot be opened or holds no ZIP archive.
  uint32_t Open(zlib_filefunc64_def* functions, const void* path);
  bool IsOpen() const { return open_; }
  int32_t Count() const { return count_; }

  // Positions on the entry and reads its information and local header.
  uint32_t ReadEntry(int32_t index, EntryRecord* record);

  // True once stepping forward failed at or before this index: the central
  // directory ends early and no later entry can be reached either.
  bool Unreachable(int32_t index) const {
    return unreachable_from_ >= 0 && index >= unreachable_from_;
  }

  // The data stream of the entry last read successfully.
  uint32_t OpenData();
  // Fills up to `capacity` bytes; *got is 0 at the entry's end.
  uint32_t ReadData(uint8_t* buffer, size_t capacity, size_t* got);
  // Closes the stream; after a complete read, kCorrupt when the checksum is wrong.
  uint32_t CloseData();

  void Close();

 private:
  uint32_t Seek(int32_t index);
  uint32_t ReadLocalExtra();

  bool open_ = false;
  unzFile zip_ = nullptr;  // null for an archive without entries
  // A second stream on the same file: the reader's own extra-field read
  // ignores bytes before the archive (a self-extracting stub).
  zlib_filefunc64_def functions_ = {};
  voidpf side_stream_ = nullptr;
  int32_t count_ = 0;
  int32_t current_ = -1;  // entry the reader stands on, -1 when unknown
  int32_t unreachable_from_ = -1;
  bool entry_ready_ = false;  // the last ReadEntry succeeded
  bool data_open_ = false;
  bool data_complete_ = false;
  bool encrypted_ = false;
  uint16_t method_ = 0;
  std::vector<uint8_t> extra_;
};

}  // namespace archive
