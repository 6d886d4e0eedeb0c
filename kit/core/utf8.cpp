/*
 * Converts between UTF-8 and wide text in both directions; malformed input yields U+FFFD instead
 * of an error, and the scan goes on after it. Utf8ToWide decodes one code point at a time and
 * gives it to AppendWide, while WideToUtf8 writes one to four bytes for each code point. The size
 * of wchar_t, tested at compile time, decides whether code points above U+FFFF are split into
 * surrogate pairs and joined from them.
 */
#include "kit/core/utf8.h"

namespace ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendWide(std::wstring* out, char32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction and becomes the pair 0xD83D 0xDE00.
      cp -= 0x10000;
      out->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out->push_back(static_cast<wchar_t>(cp));
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const size_t n = text.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  size_t i = 0;
  while (i < n) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    }
    // Lead bytes that match no branch below, such as 0x80, 0xC0 or 0xF5, keep extra at 0 and are
    // replaced one byte at a time.
    int extra = 0;
    char32_t cp = 0;
    // The range of the second byte excludes overlong forms, surrogates and
    // values past U+10FFFF, so a sequence fails at its first bad byte.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    size_t j = i + 1;
    int got = 0;
    while (got < extra && j < n && byte(j) >= lo && byte(j) <= hi) {
      cp = (cp << 6) | (byte(j) & 0x3F);
      ++j, ++got;
      // The narrowed range holds for the second byte only; later bytes may be anything from 0x80
      // to 0xBF.
      lo = 0x80, hi = 0xBF;
    }
    // One replacement per maximal invalid subsequence; the byte that broke
    // it starts the next character.
    AppendWide(&out, got == extra && extra > 0 ? cp : kReplacement);
    // j is at least i + 1, so the loop advances even after a bad lead byte. The bytes E2 82 41
    // give one U+FFFD and then "A".
    i = j;
  }
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        ++i;
      }
    }
    // Reached by a surrogate without a partner, since a valid pair has already been joined above.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
    if (cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 becomes 0xC3 0xA9: the upper bits go into the lead byte, the low six into the
      // second.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace ui
