// One open package archive: entries in, files and folders out.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "installer/archive/archive_walker.h"
#include "installer/archive/entry_name.h"
#include "installer/archive/result_codes.h"

// What the reader reports about one entry.
struct ArchiveEntry {
  int32_t index = 0;  // for the count request (-1): the number of entries
  wchar_t name[archive::kNameUnits] = {};
  DWORD attributes = 0;
  FILETIME last_access = {};
  FILETIME creation = {};
  FILETIME last_write = {};
  int32_t compressed_size = 0;
  int32_t uncompressed_size = 0;
};

// Every operation returns a code of installer/archive/result_codes.h.
class ArchiveReader {
 public:
  static constexpr size_t kCopyBufferSize = 16384;

  ArchiveReader() = default;
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;
  ~ArchiveReader() { Close(); }

  uint32_t Open(const std::wstring& path);
  uint32_t SetBaseFolder(const std::wstring& folder);
  // Index -1 asks for the number of entries (in entry->index).
  uint32_t GetEntry(int32_t index, ArchiveEntry* entry);
  uint32_t ExtractEntry(int32_t index, const std::wstring& name);
  uint32_t Close();

  // No entry from this index on can be reached (the archive ends early).
  bool Unreachable(int32_t index) const { return walker_.Unreachable(index); }
  const std::wstring& base_folder() const { return base_folder_; }

 private:
  uint32_t ReadEntry(int32_t index);
  void EnsureFolder(const std::wstring& folder_part) const;
  uint32_t CopyData(HANDLE file);

  archive::ArchiveWalker walker_;
  ArchiveEntry cached_;
  int32_t cached_index_ = -1;
  std::wstring base_folder_;
  std::unique_ptr<uint8_t[]> buffer_;
};
