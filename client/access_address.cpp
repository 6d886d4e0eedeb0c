#include "client/access_address.h"

namespace client {

std::wstring BuildAccessBase(std::wstring_view portal_host) {
  std::wstring base = L"http://";
  base += portal_host;
  base += L"/game/s/wdAccess/?name=brsv2";
  return base;
}

std::wstring BuildAccessAddress(std::wstring_view access_base, std::wstring_view uid,
                                std::wstring_view suid) {
  std::wstring address(access_base);
  address += L"&uid=";
  address += uid;
  address += L"&suid=";
  address += suid;
  return address;
}

}  // namespace client
