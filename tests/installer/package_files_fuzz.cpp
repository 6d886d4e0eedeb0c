// Any bytes as a package file list: parsed without fault, and every path
// accepted stays under the folder it is joined to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "installer/package_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<installer::PackageFile> files;
  if (installer::ParsePackageFileList(std::string_view(reinterpret_cast<const char*>(data), size),
                                      &files)) {
    for (const auto& f : files) {
      if (!installer::IsSafeRelativePath(f.path) || f.path.find(L"..") == 0) __builtin_trap();
    }
  }
  return 0;
}
