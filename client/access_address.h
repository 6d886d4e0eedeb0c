// The address the login window opens on the publisher's portal.
#pragma once

#include <string>
#include <string_view>

namespace client {

// Portal origin ("https://host[:port]") + "/game/s/wdAccess/?name=brsv2".
std::wstring BuildAccessBase(std::wstring_view portal_origin);

// access base + "&uid=" + uid + "&suid=" + suid. The values come from the
// installer's file name, which anyone can rename: the characters that would
// change the address's meaning ("&#%+=?", blanks, control and non-ASCII
// characters, as UTF-8) are percent-encoded; ordinary ids come out as written.
std::wstring BuildAccessAddress(std::wstring_view access_base, std::wstring_view uid,
                                std::wstring_view suid);

// `value` with those characters percent-encoded.
std::wstring EncodeQueryValue(std::wstring_view value);

}  // namespace client
