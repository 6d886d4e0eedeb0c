#include "installer/archive/archive_walker.h"

#include <climits>

#include "installer/archive/entry_attributes.h"
#include "installer/archive/entry_name.h"
#include "installer/archive/result_codes.h"

namespace archive {
namespace {

// The name field of the entry information is read up to this many bytes.
constexpr uLong kNameBytes = 260;

uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// The reader cannot open an archive whose end record starts at offset 0 (it
// takes that position for "not found"), which is every archive without
// entries: such a file is recognised here.
bool IsEmptyArchive(zlib_filefunc64_def* functions, const void* path) {
  voidpf stream = functions->zopen64_file(functions->opaque, path,
                                          ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
  if (!stream) return false;
  uint8_t end[22] = {};
  bool empty = false;
  if (functions->zseek64_file(functions->opaque, stream, 0, ZLIB_FILEFUNC_SEEK_END) == 0) {
    const ZPOS64_T size = functions->ztell64_file(functions->opaque, stream);
    if (size >= sizeof(end) &&
        functions->zseek64_file(functions->opaque, stream, 0, ZLIB_FILEFUNC_SEEK_SET) == 0 &&
        functions->zread_file(functions->opaque, stream, end, sizeof(end)) == sizeof(end)) {
      empty = Le(end, 4) == 0x06054b50 && Le(end + 4, 4) == 0 && Le(end + 8, 4) == 0 &&
              Le(end + 12, 4) == 0 && Le(end + 16, 4) == 0 && Le(end + 20, 2) == size - sizeof(end);
    }
  }
  functions->zclose_file(functions->opaque, stream);
  return empty;
}

}  // namespace

uint32_t ArchiveWalker::Open(zlib_filefunc64_def* functions, const void* path) {
  if (open_) return kAlreadyOpen;
  unzFile zip = unzOpen2_64(path, functions);
  if (!zip) {
    if (!IsEmptyArchive(functions, path)) return kNoFile;
    open_ = true;
    count_ = 0;
    current_ = -1;
    unreachable_from_ = -1;
    return kOk;
  }
  unz_global_info64 info = {};
  if (unzGetGlobalInfo64(zip, &info) != UNZ_OK || info.number_entry > INT32_MAX) {
    unzClose(zip);
    return kCorrupt;
  }
  functions_ = *functions;
  side_stream_ = functions_.zopen64_file(functions_.opaque, path,
                                         ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
  if (!side_stream_) {
    unzClose(zip);
    return kNoFile;
  }
  open_ = true;
  zip_ = zip;
  count_ = static_cast<int32_t>(info.number_entry);
  current_ = count_ > 0 ? 0 : -1;
  unreachable_from_ = -1;
  return kOk;
}

// Stepping fails on a directory that ends early (the reader then also runs
// past the file's end), so every failure here means a damaged archive.
uint32_t ArchiveWalker::Seek(int32_t index) {
  if (Unreachable(index)) return kCorrupt;
  if (current_ < 0 || index < current_) {
    if (unzGoToFirstFile(zip_) != UNZ_OK) {
      current_ = -1;
      unreachable_from_ = 0;
      return kCorrupt;
    }
    current_ = 0;
  }
  while (current_ < index) {
    if (unzGoToNextFile(zip_) != UNZ_OK) {
      unreachable_from_ = current_ + 1;
      current_ = -1;
      return kCorrupt;
    }
    ++current_;
  }
  return kOk;
}

uint32_t ArchiveWalker::ReadEntry(int32_t index, EntryRecord* record) {
  if (!zip_ || index < 0 || index >= count_) return kBadArguments;
  CloseData();
  entry_ready_ = false;
  if (const uint32_t code = Seek(index); code != kOk) return code;

  unz_file_info64 info = {};
  char name[kNameBytes] = {};
  if (unzGetCurrentFileInfo64(zip_, &info, name, kNameBytes, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return kCorrupt;
  }
  encrypted_ = (info.flag & 1) != 0;
  method_ = static_cast<uint16_t>(info.compression_method);

  // Opening the data checks the local header against the central record.
  if (unzOpenCurrentFile(zip_) != UNZ_OK) return kCorrupt;
  const uint32_t extra_code = ReadLocalExtra();
  unzCloseCurrentFile(zip_);
  if (extra_code != kOk) return extra_code;

  const size_t name_length = info.size_filename < kNameBytes ? info.size_filename : kNameBytes;
  record->name = CleanEntryName(DecodeEntryName(std::string_view(name, name_length)));
  record->attributes =
      EntryAttributes(static_cast<uint16_t>(info.version), static_cast<uint32_t>(info.external_fa));
  record->dos_time = DecodeDosDateTime(static_cast<uint16_t>(info.dosDate >> 16),
                                       static_cast<uint16_t>(info.dosDate & 0xFFFF));
  record->extended = ScanExtendedTimestamp(extra_.data(), extra_.size());
  record->compressed_size = static_cast<int32_t>(info.compressed_size);
  record->uncompressed_size = static_cast<int32_t>(info.uncompressed_size);
  entry_ready_ = true;
  return kOk;
}

// The local extra field ends where the entry's data starts, which the reader
// reports as a position in the file itself.
uint32_t ArchiveWalker::ReadLocalExtra() {
  const int size = unzGetLocalExtrafield(zip_, nullptr, 0);
  if (size < 0) return kReadFailed;
  extra_.resize(static_cast<size_t>(size));
  if (extra_.empty()) return kOk;
  const ZPOS64_T data_start = unzGetCurrentFileZStreamPos64(zip_);
  if (data_start < extra_.size()) return kReadFailed;
  if (functions_.zseek64_file(functions_.opaque, side_stream_, data_start - extra_.size(),
                              ZLIB_FILEFUNC_SEEK_SET) != 0) {
    return kReadFailed;
  }
  const uLong want = static_cast<uLong>(extra_.size());
  if (functions_.zread_file(functions_.opaque, side_stream_, extra_.data(), want) != want) {
    return kReadFailed;
  }
  return kOk;
}

uint32_t ArchiveWalker::OpenData() {
  if (!entry_ready_) return kBadArguments;
  CloseData();
  // The reader has no decryption built in; it would hand out cipher bytes.
  if (encrypted_) return kNeedsPassword;
  // Other methods would reach inflate uninitialised inside the reader.
  if (method_ != 0 && method_ != Z_DEFLATED) return kInflateFailed;
  const int err = unzOpenCurrentFile(zip_);
  if (err == UNZ_BADZIPFILE) return kCorrupt;
  if (err != UNZ_OK) return kInflateFailed;
  data_open_ = true;
  data_complete_ = false;
  return kOk;
}

uint32_t ArchiveWalker::ReadData(uint8_t* buffer, size_t capacity, size_t* got) {
  *got = 0;
  if (!data_open_) return kBadArguments;
  const unsigned chunk = capacity > UINT_MAX ? UINT_MAX : static_cast<unsigned>(capacity);
  const int n = unzReadCurrentFile(zip_, buffer, chunk);
  if (n < 0) return kInflateFailed;
  if (n == 0) {
    // Nothing before the entry's end means the compressed data ran out.
    if (unzeof(zip_) != 1) return kInflateFailed;
    data_complete_ = true;
    return kOk;
  }
  *got = static_cast<size_t>(n);
  return kOk;
}

uint32_t ArchiveWalker::CloseData() {
  if (!data_open_) return kOk;
  data_open_ = false;
  const int err = unzCloseCurrentFile(zip_);
  // A damaged file must not pass for an installed one.
  return data_complete_ && err == UNZ_CRCERROR ? kCorrupt : kOk;
}

void ArchiveWalker::Close() {
  if (zip_) {
    CloseData();
    unzClose(zip_);
  }
  if (side_stream_) functions_.zclose_file(functions_.opaque, side_stream_);
  side_stream_ = nullptr;
  open_ = false;
  zip_ = nullptr;
  count_ = 0;
  current_ = -1;
  unreachable_from_ = -1;
  entry_ready_ = false;
}

}  // namespace archive
