#include "installer/archive/archive_reader.h"

#include "installer/archive/entry_attributes.h"
#include "installer/archive/entry_name.h"
#include "installer/archive/win32_file_functions.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace {

// Splits the 64-bit count into two 32-bit halves: 0x0000000200000001 gives high 2 and low 1.
FILETIME ToFileTime(uint64_t ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

// The archive's DOS time is local time; an impossible date leaves a zero
// time, which SetFileTime reads as "leave unchanged".
FILETIME DosTimeToUtc(const archive::DosDateTime& dos) {
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(dos.year);
  local.wMonth = static_cast<WORD>(dos.month);
  local.wDay = static_cast<WORD>(dos.day);
  local.wHour = static_cast<WORD>(dos.hour);
  local.wMinute = static_cast<WORD>(dos.minute);
  local.wSecond = static_cast<WORD>(dos.second);
  FILETIME local_time = {};
  FILETIME utc = {};
  // A month or day of 0 makes the first call fail, and the second is then skipped.
  if (!SystemTimeToFileTime(&local, &local_time) || !LocalFileTimeToFileTime(&local_time, &utc)) {
    return FILETIME{};
  }
  return utc;
}

// A new file is made in one look-up of its name: under Wine each look-up of
// a name not yet there reads the whole folder (names match regardless of
// case), so a second one doubled the cost of every file of a big folder.
HANDLE OpenTarget(const std::wstring& target, DWORD attributes) {
  HANDLE file =
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
  if (file != INVALID_HANDLE_VALUE) return file;
  // Windows refuses to replace a read-only file; said here so that a process
  // with the rights to ignore the attribute (Wine run as root) refuses too.
  const DWORD existing = GetFileAttributesW(target.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
}

}  // namespace

uint32_t ArchiveReader::Open(const std::wstring& path) {
  if (walker_.IsOpen()) return archive::kAlreadyOpen;
  zlib_filefunc64_def functions = archive::Win32FileFunctions();
  const uint32_t code = walker_.Open(&functions, path.c_str());
  if (code != archive::kOk) return code;
  cached_index_ = -1;
  wchar_t current[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, current);
  // A current folder too long to read leaves names relative to it.
  base_folder_ =
      platform::WithTrailingSeparator(std::wstring_view(current, length <= MAX_PATH ? length : 0));
  return archive::kOk;
}

uint32_t ArchiveReader::SetBaseFolder(const std::wstring& folder) {
  if (!walker_.IsOpen() || folder.empty()) return archive::kBadArguments;
  base_folder_ = platform::WithTrailingSeparator(folder);
  return archive::kOk;
}

uint32_t ArchiveReader::ReadEntry(int32_t index) {
  archive::EntryRecord record;
  const uint32_t code = walker_.ReadEntry(index, &record);
  if (code != archive::kOk) return code;
  ArchiveEntry entry;
  entry.index = index;
  // copy() writes no terminator. The array starts zeroed and its last unit is left alone, so a
  // name that is too long is cut and still ends in NUL.
  record.name.copy(entry.name, archive::kNameUnits - 1);
  entry.attributes = record.attributes;
  const FILETIME dos = DosTimeToUtc(record.dos_time);
  // Each time is chosen on its own: an entry with only an extended write time gets the DOS time
  // for access and creation.
  const auto pick = [&](const std::optional<uint64_t>& ticks) {
    return ticks ? ToFileTime(*ticks) : dos;
  };
  entry.last_write = pick(record.extended.last_write);
  entry.last_access = pick(record.extended.last_access);
  entry.creation = pick(record.extended.creation);
  entry.compressed_size = record.compressed_size;
  entry.uncompressed_size = record.uncompressed_size;
  // The cached entry and its index change together and only after a successful read, so a failure
  // leaves the earlier pair matching.
  cached_ = entry;
  cached_index_ = index;
  return archive::kOk;
}

uint32_t ArchiveReader::GetEntry(int32_t index, ArchiveEntry* entry) {
  if (!walker_.IsOpen() || !entry) return archive::kBadArguments;
  // -1 passes here because it is the request for the count; valid entries run from 0 to Count() -
  // 1.
  if (index < -1 || index >= walker_.Count()) return archive::kBadArguments;
  walker_.CloseData();
  if (index == -1) {
    *entry = ArchiveEntry{};
    entry->index = walker_.Count();
    return archive::kOk;
  }
  // Asking again for the same index is answered from the cache, without another read through the
  // walker.
  if (index != cached_index_) {
    if (const uint32_t code = ReadEntry(index); code != archive::kOk) return code;
  }
  *entry = cached_;
  return archive::kOk;
}

void ArchiveReader::EnsureFolder(const std::wstring& folder_part) const {
  // The base folder one level, then each level of the part top down; the
  // file create reports what could not be made.
  (void)platform::CreateFolderTree(base_folder_ + folder_part,
                                   base_folder_.empty() ? 0 : base_folder_.size() - 1);
}

uint32_t ArchiveReader::CopyData(HANDLE file) {
  // Allocated by the first extraction and reused by later ones until Close frees it.
  if (!buffer_) buffer_ = std::make_unique<uint8_t[]>(kCopyBufferSize);
  if (const uint32_t code = walker_.OpenData(); code != archive::kOk) return code;
  for (;;) {
    size_t got = 0;
    if (const uint32_t code = walker_.ReadData(buffer_.get(), kCopyBufferSize, &got);
        code != archive::kOk) {
      walker_.CloseData();
      return code;
    }
    // Success with no bytes marks the end of the entry's data; an empty entry stops here in the
    // first round.
    if (got == 0) break;
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked, so a short count is treated as a failed
    // write too.
    if (!WriteFile(file, buffer_.get(), static_cast<DWORD>(got), &written, nullptr) ||
        written != got) {
      walker_.CloseData();
      return archive::kWriteFailed;
    }
  }
  // The code from closing becomes the result of the copy, so an error reported only at the end
  // still fails the extraction.
  return walker_.CloseData();
}

uint32_t ArchiveReader::ExtractEntry(int32_t index, const std::wstring& name) {
  if (!walker_.IsOpen()) return archive::kBadArguments;
  walker_.CloseData();
  if (index < 0 || index >= walker_.Count()) return archive::kBadArguments;
  // Always positions the reader: the data read below is the one at its position.
  if (const uint32_t code = ReadEntry(index); code != archive::kOk) return code;
  if (!archive::IsSafeEntryName(name)) return archive::kUnsafeName;

  if (cached_.attributes & archive::kAttrFolder) {
    EnsureFolder(name);
    // A file of that name, or a level that could not be made, is no folder.
    return platform::IsFolder(base_folder_ + name) ? archive::kOk : archive::kNoFile;
  }
  const archive::EntryPath parts = archive::SplitEntryPath(name);
  EnsureFolder(parts.folder);
  const std::wstring target = base_folder_ + parts.folder + parts.file;
  platform::ScopedHandle file(OpenTarget(target, cached_.attributes));
  if (!file) return archive::kNoFile;
  // A partly written file stays on disk; only a complete one gets its times.
  if (const uint32_t code = CopyData(file.get()); code != archive::kOk) return code;
  (void)SetFileTime(file.get(), &cached_.creation, &cached_.last_access, &cached_.last_write);
  return archive::kOk;
}

uint32_t ArchiveReader::Close() {
  walker_.Close();
  buffer_.reset();
  // The base folder keeps its last value until the next successful Open replaces it.
  cached_index_ = -1;
  return archive::kOk;
}
