#include "installer/archive/package_extraction.h"

#include <windows.h>

#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace {

constexpr int kPackageResourceId = 129;
constexpr int kPlacedSizeResourceId = 130;
constexpr int kFileListResourceId = 131;
constexpr wchar_t kPackageResourceType[] = L"ALLNEED";

// The framework's file finder, as the install flow has always asked it: a
// pattern matches, and a drive's root is not found.
bool FileExists(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  return static_cast<bool>(platform::ScopedFind(FindFirstFileW(path.c_str(), &found)));
}

// Present when a search inside it finds a first entry that is a folder or
// an archived file (the "." entry of any ordinary folder).
bool FolderPresent(const std::wstring& folder) {
  const std::wstring pattern = platform::JoinPath(folder, L"*.*");
  WIN32_FIND_DATAW found;
  if (!platform::ScopedFind(FindFirstFileW(pattern.c_str(), &found))) return false;
  return (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE)) != 0;
}

}  // namespace

bool SavePackageArchive(const std::wstring& path) {
  // A file left by an earlier run goes first, whatever it is (read-only, a
  // link): what is unpacked next must be what this run wrote.
  const DWORD stale = GetFileAttributesW(path.c_str());
  if (stale != INVALID_FILE_ATTRIBUTES && (stale & FILE_ATTRIBUTE_READONLY)) {
    (void)SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  (void)DeleteFileW(path.c_str());  // a file in use stays and fails the create below
  // Straight from the mapped resource in one write.
  return platform::WriteWholeFile(path, PackageArchiveBytes(), FILE_ATTRIBUTE_TEMPORARY);
}

namespace {

std::string_view ResourceBytes(int id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), kPackageResourceType);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return std::string_view(static_cast<const char*>(bytes), size);
}

}  // namespace

std::string_view PackageArchiveBytes() { return ResourceBytes(kPackageResourceId); }

std::string_view PackageFileListBytes() { return ResourceBytes(kFileListResourceId); }

uint64_t PackagePlacedBytes() {
  const std::string_view bytes = ResourceBytes(kPlacedSizeResourceId);
  if (bytes.size() != 4) return 0;
  uint64_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return value;
}

bool ExtractArchive(const std::wstring& target_folder, ArchiveExtraction& extraction,
                    const std::wstring& archive_path) {
  return ExtractArchive(target_folder, extraction, archive_path, EntryDone());
}

bool ExtractArchive(const std::wstring& target_folder, ArchiveExtraction& extraction,
                    const std::wstring& archive_path, const EntryDone& on_entry) {
  if (target_folder.empty() || archive_path.empty() || !FileExists(archive_path)) return false;
  if (!FolderPresent(target_folder) && !platform::CreateFolderTree(target_folder)) return false;

  extraction.archive = std::make_unique<ArchiveReader>();
  ArchiveReader& reader = *extraction.archive;
  extraction.result = reader.Open(archive_path);
  if (extraction.result != archive::kOk) {
    extraction.archive.reset();
    return false;
  }
  extraction.result = reader.SetBaseFolder(target_folder);
  if (extraction.result != archive::kOk) {
    reader.Close();
    return false;
  }
  ArchiveEntry count;
  extraction.result = reader.GetEntry(-1, &count);
  if (extraction.result != archive::kOk) {
    reader.Close();
    return false;
  }
  for (int32_t index = 0; index < count.index; ++index) {
    // An archive that ends early fails every later index alike: stop there.
    if (reader.Unreachable(index)) break;
    extraction.result = reader.GetEntry(index, &extraction.entry);
    // Without a fresh entry the name in the record is the previous entry's.
    if (extraction.result == archive::kOk) {
      extraction.result = reader.ExtractEntry(index, extraction.entry.name);
    }
    if (on_entry) on_entry(extraction);
  }
  reader.Close();
  return true;
}
