// Any bytes through the codec: the output is well-formed, converts back to
// itself, and every replacement stands for at least one input byte or unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/utf.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

size_t Count(const std::u16string& s, char16_t c) {
  size_t n = 0;
  for (char16_t u : s) n += u == c;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string utf16 = platform::Utf8ToUtf16(bytes);
  const std::string utf8 = platform::Utf16ToUtf8(utf16);
  Check(platform::IsValidUtf8(utf8));
  Check(platform::Utf8ToUtf16(utf8) == utf16);
  Check(utf16.size() <= bytes.size());
  if (platform::IsValidUtf8(bytes)) {
    Check(utf8 == bytes);
  } else {
    Check(Count(utf16, u'\uFFFD') > 0);
  }
  // A replaced sequence never swallows the ASCII byte that ended it.
  size_t ascii = 0;
  for (char b : bytes) ascii += static_cast<unsigned char>(b) < 0x80;
  size_t ascii_out = 0;
  for (char16_t u : utf16) ascii_out += u < 0x80;
  Check(ascii_out == ascii);
  Check(platform::Utf8ToWide(bytes) == platform::Utf16ToWide(utf16));
  Check(platform::WideToUtf16(platform::Utf8ToWide(bytes)) == utf16);

  // The same bytes as UTF-16 units, lone surrogates included.
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  const std::string from_units = platform::Utf16ToUtf8(units);
  Check(platform::IsValidUtf8(from_units));
  const std::u16string back = platform::Utf8ToUtf16(from_units);
  Check(back.size() == units.size());
  for (size_t i = 0; i < units.size(); ++i) Check(back[i] == units[i] || back[i] == u'\uFFFD');
  Check(platform::WideToUtf8(platform::Utf16ToWide(units)) == from_units);
  return 0;
}
