#include "platform/text/utf.h"

namespace platform {
namespace {

constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point at utf8[*pos], or U+FFFD for a maximal invalid subsequence;
// *pos moves past what was read (at least one byte).
char32_t NextFromUtf8(std::string_view utf8, size_t* pos, bool* valid) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
  const unsigned char lead = byte((*pos)++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF, so a sequence ends at its first byte that cannot belong.
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    *valid = false;
    return kReplacementCharacter;
  }
  for (int got = 0; got < extra; ++got) {
    if (*pos >= utf8.size() || byte(*pos) < lo || byte(*pos) > hi) {
      *valid = false;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (byte((*pos)++) & 0x3F);
    lo = 0x80, hi = 0xBF;
  }
  return cp;
}

template <typename Unit>
char32_t NextFromUtf16(std::basic_string_view<Unit> utf16, size_t* pos) {
  const char32_t c = static_cast<char32_t>(utf16[(*pos)++]);
  if (c >= 0xD800 && c <= 0xDBFF && *pos < utf16.size()) {
    const char32_t low = static_cast<char32_t>(utf16[*pos]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++*pos;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return IsSurrogate(c) || c > 0x10FFFF ? kReplacementCharacter : c;
}

template <typename Unit>
void AppendUtf16(char32_t cp, std::basic_string<Unit>* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<Unit>(cp));
  } else {
    cp -= 0x10000;
    out->push_back(static_cast<Unit>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<Unit>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

template <typename Unit>
std::basic_string<Unit> DecodeUtf8(std::string_view utf8) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  bool valid = true;
  for (size_t i = 0; i < utf8.size();) AppendUtf16(NextFromUtf8(utf8, &i, &valid), &out);
  return out;
}

template <typename Unit>
std::string EncodeUtf8(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size();) AppendUtf8(NextFromUtf16(utf16, &i), &out);
  return out;
}

char32_t CodePointOrReplacement(wchar_t w) {
  const char32_t c = static_cast<char32_t>(w);
  return IsSurrogate(c) || c > 0x10FFFF ? kReplacementCharacter : c;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) { return DecodeUtf8<char16_t>(utf8); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return EncodeUtf8(utf16); }

std::wstring Utf8ToWide(std::string_view utf8) {
  if constexpr (kWideIsUtf16) {
    return DecodeUtf8<wchar_t>(utf8);
  } else {
    std::wstring out;
    out.reserve(utf8.size());
    bool valid = true;
    for (size_t i = 0; i < utf8.size();) {
      out.push_back(static_cast<wchar_t>(NextFromUtf8(utf8, &i, &valid)));
    }
    return out;
  }
}

std::string WideToUtf8(std::wstring_view wide) {
  if constexpr (kWideIsUtf16) {
    return EncodeUtf8(wide);
  } else {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) AppendUtf8(CodePointOrReplacement(w), &out);
    return out;
  }
}

std::u16string WideToUtf16(std::wstring_view wide) {
  if constexpr (kWideIsUtf16) {
    return std::u16string(wide.begin(), wide.end());
  } else {
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) AppendUtf16(CodePointOrReplacement(w), &out);
    return out;
  }
}

std::wstring Utf16ToWide(std::u16string_view utf16) {
  if constexpr (kWideIsUtf16) {
    return std::wstring(utf16.begin(), utf16.end());
  } else {
    std::wstring out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) {
      out.push_back(static_cast<wchar_t>(NextFromUtf16(utf16, &i)));
    }
    return out;
  }
}

bool IsValidUtf8(std::string_view utf8) {
  bool valid = true;
  for (size_t i = 0; i < utf8.size() && valid;) (void)NextFromUtf8(utf8, &i, &valid);
  return valid;
}

}  // namespace platform
