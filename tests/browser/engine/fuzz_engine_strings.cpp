// Page and network text reaches the engine-string conversions: any bytes
// must decode, and what comes out must be well-formed and stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/browser/cef/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const cef::Utf16 utf16 = cef::Utf8ToUtf16(bytes);
  const std::string utf8 = cef::Utf16ToUtf8(utf16);
  // Well-formed output converts back to the same UTF-16 and the same UTF-8.
  if (cef::Utf8ToUtf16(utf8) != utf16) std::abort();
  if (cef::Utf16ToUtf8(cef::Utf8ToUtf16(utf8)) != utf8) std::abort();
  // The same bytes read as UTF-16 units (lone surrogates included).
  cef::Utf16 units;
  for (size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<cef_char16_t>(data[i] | (data[i + 1] << 8)));
  }
  const std::string from_units = cef::Utf16ToUtf8(units);
  if (cef::Utf16ToUtf8(cef::Utf8ToUtf16(from_units)) != from_units) std::abort();
  if (cef::Utf16ToWide(cef::WideToUtf16(cef::Utf16ToWide(units))) != cef::Utf16ToWide(units)) {
    std::abort();
  }
  return 0;
}
