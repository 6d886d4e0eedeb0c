// The wire form of any record bytes: only characters a request line can carry,
// no fragment mark or query separator, and it decodes back to exactly the
// bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "installer/telemetry/report_record.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  std::abort();  // only upper-case hex digits are written
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string wire = telemetry::EncodeForRequestLine(bytes);
  std::string decoded;
  for (size_t i = 0; i < wire.size(); ++i) {
    const auto c = static_cast<unsigned char>(wire[i]);
    if (c <= 0x20 || c >= 0x7F || std::strchr("#&;=+", c) != nullptr) std::abort();
    if (c == '%') {
      if (i + 2 >= wire.size()) std::abort();
      decoded += static_cast<char>(HexValue(wire[i + 1]) * 16 + HexValue(wire[i + 2]));
      i += 2;
    } else {
      decoded += wire[i];
    }
  }
  if (decoded != bytes) std::abort();
  return 0;
}
