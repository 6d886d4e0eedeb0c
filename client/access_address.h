// The address the login window opens on the publisher's portal.
#pragma once

#include <string>
#include <string_view>

namespace client {

// "http://" + portal host + "/game/s/wdAccess/?name=brsv2".
std::wstring BuildAccessBase(std::wstring_view portal_host);

// access base + "&uid=" + uid + "&suid=" + suid, nothing escaped: the portal
// expects the values exactly as the installer wrote them.
std::wstring BuildAccessAddress(std::wstring_view access_base, std::wstring_view uid,
                                std::wstring_view suid);

}  // namespace client
