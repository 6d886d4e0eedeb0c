// Any bytes as a package file list: parsed without fault, and every path
// accepted stays under the folder it is joined to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/package_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<installer::PackageFile> files;
  if (installer::ParsePackageFileList(std::string_view(reinterpret_cast<const char*>(data), size),
                                      &files)) {
    for (const auto& f : files) {
      if (!installer::IsSafeRelativePath(f.path) || f.path.empty() || f.path[0] == L'\\' ||
          f.path.find(L':') != std::wstring::npos) {
        __builtin_trap();
      }
      // No step out of or in place: "..x" is a name, ".." is not.
      for (size_t start = 0;;) {
        const size_t cut = f.path.find(L'\\', start);
        const std::wstring part = f.path.substr(start, cut - start);
        if (part == L"." || part == L"..") __builtin_trap();
        if (cut == std::wstring::npos) break;
        start = cut + 1;
      }
    }
  }
  return 0;
}
