// The package's list of what it places, made by the build: each file's path
// under the install folder, size and SHA-256, so the installer trusts what it
// checked rather than the package's exit code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct PackageFile {
  std::wstring path;  // relative, "\"-separated, e.g. "cef\locales\en-US.pak"
  uint64_t size = 0;
  std::string sha256;  // 64 lowercase hex digits
};

// Parses lines "<size> <sha256> <path>" (LF or CRLF). False, with *files
// empty, on any malformed line, an empty list, or a path that could leave
// the folder it is joined to (absolute, drive, "..", "." or empty parts,
// characters Windows names cannot hold) or that is listed twice.
bool ParsePackageFileList(std::string_view text, std::vector<PackageFile>* files);

// Whether `path` names a file strictly under a folder it is appended to.
bool IsSafeRelativePath(std::wstring_view path);

}  // namespace installer
