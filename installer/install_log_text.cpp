/*
 * Builds the log's text without touching a file. LogLine passes its three texts through LogText,
 * which walks the UTF-16 units and sends each either to AppendUtf8 or, where it could break or
 * blur a line, to AppendEscaped. HexCode only formats a number for use as a result.
 */
#include "installer/install_log_text.h"

#include <cstdio>

namespace installer {
namespace {

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// A line feed gives "%0A" and 0x2028 gives "%u2028"; the longest form, six characters and the
// terminator, fits the buffer.
void AppendEscaped(std::string& out, uint32_t unit) {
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
  for (size_t i = 0; i < text.size(); ++i) {
    // Only 16-bit units are stored, whatever the width of wchar_t.
    const uint32_t unit = static_cast<uint32_t>(text[i]) & 0xFFFF;
    if (unit < 0x20 || unit == 0x7F || unit == L'%' || (unit >= 0x80 && unit < 0xA0) ||
        unit == 0x2028 || unit == 0x2029) {
      AppendEscaped(out, unit);
    } else if (IsHigh(unit) && i + 1 < text.size() &&
               IsLow(static_cast<uint32_t>(text[i + 1]) & 0xFFFF)) {
      // Advancing i consumes the low half as well. The pair D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      const uint32_t low = static_cast<uint32_t>(text[++i]) & 0xFFFF;
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHigh(unit) || IsLow(unit)) {
      AppendEscaped(out, unit);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string LogLine(uint64_t at_ms, std::wstring_view step, std::wstring_view subject,
                    std::wstring_view result, uint64_t took_ms) {
  std::string line = std::to_string(at_ms) + " ms  " + LogText(step);
  // An empty subject leaves no double space: "1500 ms  settings: ok (20 ms)".
  if (!subject.empty()) line += " " + LogText(subject);
  line += ": " + LogText(result) + " (" + std::to_string(took_ms) + " ms)\r\n";
  return line;
}

std::wstring HexCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
  // The text is always ten characters, "0x" and eight digits, all ASCII, so widening them one by
  // one is exact.
  return std::wstring(text, text + 10);
}

}  // namespace installer
