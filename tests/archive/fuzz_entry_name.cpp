// Stored name bytes through decoding, cleaning and the safety verdict; the
// same bytes as an extra field through the extended-timestamp scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "installer/archive/entry_name.h"
#include "installer/archive/entry_times.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring decoded =
      archive::DecodeEntryName(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(decoded.size() < archive::kNameUnits);
  for (wchar_t c : decoded) Check(c > 0 && c <= 0xFFFF);
  const std::wstring cleaned = archive::CleanEntryName(decoded);
  Check(archive::CleanEntryName(cleaned) == cleaned);
  Check(cleaned.empty() || !IsSeparator(cleaned[0]));
  Check(cleaned.size() < 2 || cleaned[1] != L':');
  if (archive::IsSafeEntryName(cleaned)) {
    // No device or stream: a safe name holds no colon.
    Check(cleaned.find(L':') == std::wstring::npos);
    // No segment may step up: a safe name never holds ".." between separators.
    size_t start = 0;
    while (start <= cleaned.size()) {
      size_t end = start;
      while (end < cleaned.size() && !IsSeparator(cleaned[end])) ++end;
      Check(cleaned.compare(start, end - start, L"..") != 0);
      start = end + 1;
    }
  }
  (void)archive::ScanExtendedTimestamp(data, size);
  return 0;
}
