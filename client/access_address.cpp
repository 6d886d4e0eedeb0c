#include "client/access_address.h"

#include "platform/text/utf.h"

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
    case '|':  // begins the title in a game address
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

}  // namespace

std::wstring BuildAccessBase(std::wstring_view portal_origin) {
  std::wstring base(portal_origin);
  base += L"/game/s/wdAccess/?name=brsv2";
  return base;
}

std::wstring EncodeQueryValue(std::wstring_view value) {
  std::wstring out;
  out.reserve(value.size());
  for (char byte : platform::WideToUtf8(value)) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (KeptAsWritten(c)) {
      out += static_cast<wchar_t>(c);
    } else {
      AppendEscapedByte(out, c);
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
