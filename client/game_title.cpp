/*
 * Builds a window title from the text after the first '|' of an address. Each of two parts is
 * narrowed to bytes, percent-decoded and only then converted to wide text, so a multi-byte
 * character is whole when `to_wide` sees it.
 */
#include "client/game_title.h"

#include <algorithm>

namespace client {
namespace {

bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// sscanf("%x") over a field of at most two bytes; nullopt when no digit.
std::optional<unsigned char> ScanHexField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && IsCSpace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  unsigned value = 0;
  bool any_digit = false;
  for (; i < field.size(); ++i) {
    int digit = HexValue(static_cast<unsigned char>(field[i]));
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
    any_digit = true;
  }
  if (!any_digit) return std::nullopt;
  // The sign counts as one of the two bytes: "%-1" negates 1 and keeps the low byte, 0xFF.
  if (negative) value = 0u - value;
  return static_cast<unsigned char>(value & 0xFFu);
}

// Keeps only the low byte of each unit, so U+4E2D becomes 0x2D; characters above U+00FF survive
// only if percent-encoded.
std::string Narrow(std::wstring_view part) {
  std::string bytes;
  bytes.reserve(part.size());
  for (wchar_t unit : part) bytes.push_back(static_cast<char>(static_cast<unsigned>(unit) & 0xFFu));
  return bytes;
}

}  // namespace

std::string PercentDecodeTitlePart(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] != '%') {
      out.push_back(bytes[i++]);
      continue;
    }
    // Near the end the field is shorter, and empty after a final '%', which is then kept as it
    // stands.
    std::string_view field = bytes.substr(i + 1, 2);
    if (std::optional<unsigned char> byte = ScanHexField(field)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out.push_back('%');
      out.append(field);
    }
    // The whole field is consumed even if one digit was read: "%4z" yields byte 4 and loses the
    // 'z'.
    i += 1 + field.size();
  }
  // A NUL would end the window text there.
  out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
  return out;
}

std::optional<std::wstring> GameTitleFromAddress(std::wstring_view address, AnsiToWide to_wide) {
  size_t bar = address.find(L'|');
  if (bar == std::wstring_view::npos) return std::nullopt;
  std::wstring_view rest = address.substr(bar + 1);
  // With a single bar both parts are the same text: "x|a" gives "a-a", while "x|a|b|c" gives
  // "a-b|c".
  std::wstring_view first = rest;
  std::wstring_view second = rest;
  size_t next = rest.find(L'|');
  if (next != std::wstring_view::npos) {
    first = rest.substr(0, next);
    second = rest.substr(next + 1);
  }
  std::wstring title = to_wide(PercentDecodeTitlePart(Narrow(first)));
  title += L'-';
  title += to_wide(PercentDecodeTitlePart(Narrow(second)));
  return title;
}

}  // namespace client
