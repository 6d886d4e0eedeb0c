// Fuzzes the navigation policy and the popup hand-off rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/navigation_policy.h"
#include "client/system_browser_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring address;
  // Two bytes form one unit, low byte first; an odd last byte is ignored.
  for (size_t i = 0; i + 1 < size; i += 2) {
    address.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  }
  const client::PolicyHosts hosts{L"p.x", L"pay.x", L"g.x"};
  client::NavigationDecision d = client::DecideLoginNavigation(address, hosts);
  bool game = address.find(L"m=game") != std::wstring::npos;
  // The check runs both ways: "m=game" anywhere must give kOpenGame, whatever hosts also match,
  // and nothing else may give it.
  if (game != (d == client::NavigationDecision::kOpenGame)) __builtin_trap();
  if (client::IsSystemBrowserAddress(address) &&
      address.find_first_of(L"\" \\\r\n\t") != std::wstring::npos) {
    __builtin_trap();
  }
  return 0;
}
