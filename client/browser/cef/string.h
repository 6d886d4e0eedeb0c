// Conversions between the client's strings (std::wstring, UTF-8 text) and the
// engine's UTF-16 cef_string_t, over the one codec (platform/text/utf.h):
// ill-formed input becomes U+FFFD, never an error.
#pragma once

#include <string>
#include <string_view>

#include "client/browser/cef/capi.h"

namespace cef {

using Utf16 = std::basic_string<cef_char16_t>;
using Utf16View = std::basic_string_view<cef_char16_t>;

Utf16 Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(Utf16View utf16);
// On Windows wchar_t is UTF-16 already; natively it holds code points.
Utf16 WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(Utf16View utf16);

// The text of an engine string (null or empty gives "").
Utf16View View(const cef_string_t* s);
std::wstring ToWide(const cef_string_t* s);
std::string ToUtf8(const cef_string_t* s);

// Frees s's text through its own destructor (the allocator that made it) and
// leaves it empty.
void Clear(cef_string_t* s);
// Replaces s's text with a copy that s owns (freed by Clear, by the engine,
// or by whoever clears it next). For settings fields and out-parameters.
void Assign(cef_string_t* s, Utf16View text);

// Frees every string field of a settings record (Initialize fills two).
void ClearSettingsStrings(cef_settings_t& settings);

// A string returned by the engine: its text, and the engine's memory freed.
std::wstring TakeWide(cef_string_userfree_t s);
std::string TakeUtf8(cef_string_userfree_t s);
class String;
String TakeString(cef_string_userfree_t s);

// An engine string of our own, for arguments (`String(L"x").get()`).
class String {
 public:
  String() = default;
  // On Windows Utf16View is std::wstring_view, so String(L"x") works there.
  explicit String(Utf16View text) { Assign(&s_, text); }
  static String FromWide(std::wstring_view wide) { return String(Utf16View(WideToUtf16(wide))); }
  static String FromUtf8(std::string_view utf8) { return String(Utf16View(Utf8ToUtf16(utf8))); }
  String(const String& other) : String(View(&other.s_)) {}
  String& operator=(const String& other) {
    if (this != &other) Assign(&s_, View(&other.s_));
    return *this;
  }
  ~String() { Clear(&s_); }

  const cef_string_t* get() const { return &s_; }
  Utf16View view() const { return View(&s_); }
  std::wstring ToWide() const { return cef::ToWide(&s_); }
  std::string ToUtf8() const { return cef::ToUtf8(&s_); }
  bool empty() const { return s_.length == 0; }

 private:
  cef_string_t s_{};
};

}  // namespace cef
