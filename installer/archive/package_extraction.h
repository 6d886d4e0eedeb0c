// The installer's package archive: saving the carried resource to a file and
// unpacking that file into the install folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "installer/archive/archive_reader.h"

// What ExtractArchive reports to its caller, who owns the record.
struct ArchiveExtraction {
  std::unique_ptr<ArchiveReader> archive;  // null when opening failed
  uint32_t result = 0;                     // code of the last reader operation
  ArchiveEntry entry;                      // the entry last read
};

// Writes the resource "ALLNEED"/129 of the running program to the file, in
// place of any file of that name. True when the file was created and holds
// the whole resource (a program without the resource leaves an empty file).
bool SavePackageArchive(const std::wstring& path);

// The resource's bytes in the running program; empty when it has none.
std::string_view PackageArchiveBytes();

// Bytes the carried package installer places (resource "ALLNEED"/130); 0
// when the program does not say.
uint64_t PackagePlacedBytes();

// The build's list of the files the package places (resource
// "ALLNEED"/131, see installer/package_files.h); empty when it has none.
std::string_view PackageFileListBytes();

// Unpacks every entry of the archive under the target folder. True when the
// archive was opened and walked to its end, whatever happened to single entries.
bool ExtractArchive(const std::wstring& target_folder, ArchiveExtraction& extraction,
                    const std::wstring& archive_path);

// The same, telling `on_entry` about each entry once it has been handled.
using EntryDone = std::function<void(const ArchiveExtraction& extraction)>;
bool ExtractArchive(const std::wstring& target_folder, ArchiveExtraction& extraction,
                    const std::wstring& archive_path, const EntryDone& on_entry);
