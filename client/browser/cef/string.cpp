/*
 * Converts text between the engine's UTF-16 strings and the client's UTF-8 and wide strings, and
 * keeps track of who frees it. View only borrows a record's text, while Assign stores an owned
 * copy that Clear later frees through the record's own dtor. The Take functions convert a string
 * the caller owns, then hand it back to the engine's free function.
 */
#include "client/browser/cef/string.h"

#include <cstring>

#include "client/browser/cef/exports.h"
#include "platform/text/utf.h"

namespace cef {
namespace {

Utf16 Units(std::u16string_view text) { return Utf16(text.begin(), text.end()); }
std::u16string Chars(Utf16View text) { return std::u16string(text.begin(), text.end()); }

void FreeOwnText(cef_char16_t* text) { delete[] text; }

}  // namespace

Utf16 Utf8ToUtf16(std::string_view utf8) { return Units(platform::Utf8ToUtf16(utf8)); }
std::string Utf16ToUtf8(Utf16View utf16) { return platform::Utf16ToUtf8(Chars(utf16)); }
Utf16 WideToUtf16(std::wstring_view wide) { return Units(platform::WideToUtf16(wide)); }
std::wstring Utf16ToWide(Utf16View utf16) { return platform::Utf16ToWide(Chars(utf16)); }

Utf16View View(const cef_string_t* s) {
  if (!s || !s->str) return {};
  return Utf16View(s->str, s->length);
}

std::wstring ToWide(const cef_string_t* s) { return Utf16ToWide(View(s)); }
std::string ToUtf8(const cef_string_t* s) { return Utf16ToUtf8(View(s)); }

// Text without a dtor is forgotten, not freed; zeroing the record makes a second Clear harmless.
void Clear(cef_string_t* s) {
  if (s->str && s->dtor) s->dtor(s->str);
  *s = cef_string_t{};
}

void Assign(cef_string_t* s, Utf16View text) {
  // Copy first: text may point into *s.
  cef_char16_t* copy = new cef_char16_t[text.size() + 1];
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(cef_char16_t));
  // The terminator is not counted: "ab" takes three units but has length 2.
  copy[text.size()] = 0;
  Clear(s);
  s->str = copy;
  s->length = text.size();
  s->dtor = &FreeOwnText;
}

void ClearSettingsStrings(cef_settings_t& s) {
  // A string field left out here would keep its text allocated.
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
  // The result must own its text, as the view dangles after the free; null gives empty text.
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
