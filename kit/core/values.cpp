/*
 * Parses attribute values without reporting errors: text with no number gives 0, and numbers out
 * of range stop at the limits of the type. ParseInt does the decimal work, and pairs, rectangles
 * and pixel lengths are built on it; colour values have a hex loop of their own.
 */
#include "kit/core/values.h"

#include <climits>

namespace ui {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads `count` integers, skipping one separator character after each (never
// past the end of the text).
void ParseInts(const std::wstring& text, int* out, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    size_t end = pos;
    // Where no number is found, end stays at pos and just one character is skipped, so "1,,3"
    // reads as 1, 0, 3.
    out[i] = ParseInt(text, pos, &end);
    pos = end < text.size() ? end + 1 : end;
  }
}

}  // namespace

int ParseInt(const std::wstring& text, size_t pos, size_t* end) {
  size_t i = pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  size_t digits_start = i;
  long long value = 0;
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
    // Accumulation stops once the value is past INT_MAX + 1, which keeps it within 64 bits however
    // many digits follow. The digits are still consumed, so that end lands after the whole number.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - L'0');
    ++i;
  }
  if (i == digits_start) {
    if (end) *end = pos;
    return 0;
  }
  if (end) *end = i;
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

UiSize ParsePair(const std::wstring& text) {
  int v[2];
  ParseInts(text, v, 2);
  return {v[0], v[1]};
}

UiRect ParseRect(const std::wstring& text) {
  int v[4];
  ParseInts(text, v, 4);
  return UiRect(v[0], v[1], v[2], v[3]);
}

bool ParseBool(const std::wstring& text) { return text == L"true"; }

int ParseLength(const std::wstring& text) {
  if (text == L"stretch") return kLengthStretch;
  if (text == L"auto") return kLengthAuto;
  int v = ParseInt(text);
  return v < 0 ? 0 : v;
}

uint32_t ParseColorValue(const std::wstring& text) {
  size_t i = text.empty() ? 0 : 1;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == L'+') ++i;
  uint64_t value = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    value = value * 16 + static_cast<uint64_t>(HexDigit(text[i]));
    // The cap lies one above the 32-bit maximum, and a further digit only brings the value back to
    // it, so an overflow is remembered until the return.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu + uint64_t{1};
  }
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

}  // namespace ui
