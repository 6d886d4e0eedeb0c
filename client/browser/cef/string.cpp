#include "client/browser/cef/string.h"

#include <cstring>

#include "client/browser/cef/exports.h"

namespace cef {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(Utf16& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<cef_char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<cef_char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<cef_char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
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

// Decodes one code point of UTF-16 at `i`, advancing it.
char32_t NextUtf16(Utf16View s, size_t& i) {
  char32_t c = static_cast<char16_t>(s[i++]);
  if (c >= 0xD800 && c <= 0xDBFF) {
    if (i < s.size()) {
      char32_t d = static_cast<char16_t>(s[i]);
      if (d >= 0xDC00 && d <= 0xDFFF) {
        ++i;
        return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      }
    }
    return kReplacement;
  }
  if (c >= 0xDC00 && c <= 0xDFFF) return kReplacement;
  return c;
}

// Decodes one code point of UTF-8 at `i`, advancing it. A bad sequence gives
// one U+FFFD and skips only the bytes that belong to it.
char32_t NextUtf8(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // Lead bytes C0, C1 and F5..FF never start a valid sequence.
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    cp = b & 0x1F;
    min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    cp = b & 0x0F;
    min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    cp = b & 0x07;
    min = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return kReplacement;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void FreeOwnText(cef_char16_t* text) { delete[] text; }

}  // namespace

Utf16 Utf8ToUtf16(std::string_view utf8) {
  Utf16 out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AppendUtf16(out, NextUtf8(utf8, i));
  return out;
}

std::string Utf16ToUtf8(Utf16View utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size();) AppendUtf8(out, NextUtf16(utf16, i));
  return out;
}

Utf16 WideToUtf16(std::wstring_view wide) {
  if constexpr (sizeof(wchar_t) == sizeof(cef_char16_t)) {
    return Utf16(reinterpret_cast<const cef_char16_t*>(wide.data()), wide.size());
  } else {
    Utf16 out;
    out.reserve(wide.size());
    for (wchar_t w : wide) {
      char32_t cp = static_cast<char32_t>(w);
      bool valid = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
      AppendUtf16(out, valid ? cp : kReplacement);
    }
    return out;
  }
}

std::wstring Utf16ToWide(Utf16View utf16) {
  if constexpr (sizeof(wchar_t) == sizeof(cef_char16_t)) {
    return std::wstring(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size());
  } else {
    std::wstring out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) out.push_back(static_cast<wchar_t>(NextUtf16(utf16, i)));
    return out;
  }
}

Utf16View View(const cef_string_t* s) {
  if (!s || !s->str) return {};
  return Utf16View(s->str, s->length);
}

std::wstring ToWide(const cef_string_t* s) { return Utf16ToWide(View(s)); }
std::string ToUtf8(const cef_string_t* s) { return Utf16ToUtf8(View(s)); }

void Clear(cef_string_t* s) {
  if (s->str && s->dtor) s->dtor(s->str);
  *s = cef_string_t{};
}

void Assign(cef_string_t* s, Utf16View text) {
  // Copy first: text may point into *s.
  cef_char16_t* copy = new cef_char16_t[text.size() + 1];
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(cef_char16_t));
  copy[text.size()] = 0;
  Clear(s);
  s->str = copy;
  s->length = text.size();
  s->dtor = &FreeOwnText;
}

void ClearSettingsStrings(cef_settings_t& s) {
  for (cef_string_t* field :
       {&s.browser_subprocess_path, &s.cache_path, &s.user_data_path, &s.user_agent,
        &s.product_version, &s.locale, &s.log_file, &s.javascript_flags, &s.resources_dir_path,
        &s.locales_dir_path, &s.accept_language_list}) {
    Clear(field);
  }
}

namespace {
template <typename Convert>
auto Take(cef_string_userfree_t s, Convert convert) {
  auto text = convert(View(s));
  if (s) Api().string_userfree_utf16_free(s);
  return text;
}
}  // namespace

std::wstring TakeWide(cef_string_userfree_t s) { return Take(s, Utf16ToWide); }
std::string TakeUtf8(cef_string_userfree_t s) { return Take(s, Utf16ToUtf8); }
String TakeString(cef_string_userfree_t s) {
  return Take(s, [](Utf16View text) { return String(text); });
}

}  // namespace cef
