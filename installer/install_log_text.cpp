/*
 * Turns log events into single lines of UTF-8. LogLine passes each of its three texts through
 * LogText, so the CRLF it adds itself is the only line break in the result. LogText sends plain
 * stretches through the UTF-8 codec and writes whatever could break or blur a line as a percent
 * escape. No state is kept between calls.
 */
#include "installer/install_log_text.h"

#include <cstdio>

#include "platform/text/utf.h"

namespace installer {
namespace {

void AppendEscaped(std::string& out, uint32_t unit) {
  // The longest form, such as "%u2028", is six characters and a terminator, so it fits.
  char text[8];
  if (unit < 0x100) {
    std::snprintf(text, sizeof(text), "%%%02X", static_cast<unsigned>(unit));
  } else {
    std::snprintf(text, sizeof(text), "%%u%04X", static_cast<unsigned>(unit));
  }
  out += text;
}

bool IsHigh(uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::string LogText(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  // Runs of plain text go through the codec; what it would replace is
  // escaped here instead, so the log shows what was there.
  std::u16string run;
  const auto flush = [&] {
    out += platform::Utf16ToUtf8(run);
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // Only 16-bit units are stored, whatever the width of wchar_t.
    const uint32_t unit = static_cast<uint32_t>(text[i]) & 0xFFFF;
    if (unit < 0x20 || unit == 0x7F || unit == L'%' || (unit >= 0x80 && unit < 0xA0) ||
        unit == 0x2028 || unit == 0x2029) {
      // The pending run goes out first, or the escape would land ahead of the text before it:
      // "a%b" gives "a%25b".
      flush();
      AppendEscaped(out, unit);
    } else if (IsHigh(unit) && i + 1 < text.size() &&
               IsLow(static_cast<uint32_t>(text[i + 1]) & 0xFFFF)) {
      // Both halves go into the same run, because the codec can only encode the pair together; ++i
      // consumes the low half.
      run += static_cast<char16_t>(unit);
      run += static_cast<char16_t>(static_cast<uint32_t>(text[++i]) & 0xFFFF);
    } else if (IsHigh(unit) || IsLow(unit)) {
      flush();
      AppendEscaped(out, unit);
    } else {
      run += static_cast<char16_t>(unit);
    }
  }
  flush();
  return out;
}

std::string LogLine(uint64_t at_ms, std::wstring_view step, std::wstring_view subject,
                    std::wstring_view result, uint64_t took_ms) {
  std::string line = std::to_string(at_ms) + " ms  " + LogText(step);
  if (!subject.empty()) line += " " + LogText(subject);
  line += ": " + LogText(result) + " (" + std::to_string(took_ms) + " ms)\r\n";
  return line;
}

std::wstring HexCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  return std::wstring(text, text + 10);
}

}  // namespace installer
