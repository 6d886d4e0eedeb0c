// Fuzzes the navigation policies, the address parser and the popup hand-off
// rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/navigation_policy.h"
#include "client/system_browser_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring address;
  for (size_t i = 0; i + 1 < size; i += 2) {
    address.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  }
  static const client::PublisherOrigins origins{*client::ParseWebOrigin(L"https://p.x"),
                                                *client::ParseWebOrigin(L"https://pay.x"),
                                                *client::ParseWebOrigin(L"https://g.x:8443"),
                                                {*client::ParseWebOrigin(L"http://partner.x")}};
  client::NavigationDecision d = client::DecideLoginNavigation(address, origins);
  if (d == client::NavigationDecision::kOpenGame && address.find(L"m=game") == std::wstring::npos) {
    __builtin_trap();
  }
  std::optional<client::WebAddress> parsed = client::ParseWebAddress(address);
  if (parsed &&
      (parsed->origin.host.empty() || parsed->origin.port < 0 || parsed->origin.port > 65535)) {
    __builtin_trap();
  }
  const client::GameNavigation top = client::DecideGameNavigation(address, true, origins);
  if (top == client::GameNavigation::kAllow && !parsed) __builtin_trap();
  if (top == client::GameNavigation::kSystemBrowser && !client::IsSystemBrowserAddress(address)) {
    __builtin_trap();
  }
  if (client::IsSystemBrowserAddress(address) &&
      address.find_first_of(L"\" \\\r\n\t") != std::wstring::npos) {
    __builtin_trap();
  }
  return 0;
}
