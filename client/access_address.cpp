/*
 * Builds the portal address in two steps: BuildAccessBase fixes the host, path and first
 * parameter, then BuildAccessAddress appends the two ids. EncodeQueryValue walks each id by code
 * point, keeping plain characters and writing the rest as percent-encoded UTF-8 bytes.
 */
#include "client/access_address.h"

namespace client {
namespace {

bool KeptAsWritten(char32_t c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '&':
    case '#':
    case '%':
    case '+':
    case '=':
    case '?':
      return false;
    default:
      return true;
  }
}

void AppendEscapedByte(std::wstring& out, unsigned byte) {
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += L'%';
  out += kHex[(byte >> 4) & 0xF];
  out += kHex[byte & 0xF];
}

// The ranges choose one to four bytes, each then escaped. U+00E9 takes the second: 0xC0 | 3 is C3
// and 0x80 | 0x29 is A9, giving "%C3%A9".
void AppendEscapedUtf8(std::wstring& out, char32_t c) {
  if (c < 0x80) {
    AppendEscapedByte(out, c);
  } else if (c < 0x800) {
    AppendEscapedByte(out, 0xC0 | (c >> 6));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    AppendEscapedByte(out, 0xE0 | (c >> 12));
    AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  } else {
    AppendEscapedByte(out, 0xF0 | (c >> 18));
    AppendEscapedByte(out, 0x80 | ((c >> 12) & 0x3F));
    AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
    AppendEscapedByte(out, 0x80 | (c & 0x3F));
  }
}

// The next code point of UTF-16 (or UTF-32) text; a lone surrogate is U+FFFD.
char32_t NextCodePoint(std::wstring_view text, size_t& i) {
  // At least one unit is consumed per call, so the caller's loop always ends.
  char32_t c = static_cast<char32_t>(text[i++]);
  if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
    char32_t low = static_cast<char32_t>(text[i]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++i;
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0xFFFD;
  return c;
}

}  // namespace

std::wstring BuildAccessBase(std::wstring_view portal_host) {
  std::wstring base = L"http://";
  base += portal_host;
  base += L"/game/s/wdAccess/?name=brsv2";
  return base;
}

std::wstring EncodeQueryValue(std::wstring_view value) {
  std::wstring out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    char32_t c = NextCodePoint(value, i);
    if (KeptAsWritten(c)) {
      out += static_cast<wchar_t>(c);
    } else {
      AppendEscapedUtf8(out, c);
    }
  }
  return out;
}

std::wstring BuildAccessAddress(std::wstring_view access_base, std::wstring_view uid,
                                std::wstring_view suid) {
  std::wstring address(access_base);
  // The base already holds "?name=", so further parameters start with "&".
  address += L"&uid=";
  address += EncodeQueryValue(uid);
  address += L"&suid=";
  address += EncodeQueryValue(suid);
  return address;
}

}  // namespace client
