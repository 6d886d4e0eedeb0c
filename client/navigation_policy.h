// What the login window lets its pages navigate to.
#pragma once

#include <string_view>

namespace client {

struct PolicyHosts {
  std::wstring_view portal;
  std::wstring_view payment;
  std::wstring_view game;
};

enum class NavigationDecision {
  kAllow,
  kCancel,
  kOpenGame,  // cancel here and hand the address to the game window
};

// The first matching test decides; every test is a case-sensitive substring
// search anywhere in the address.
NavigationDecision DecideLoginNavigation(std::wstring_view address, const PolicyHosts& hosts);

}  // namespace client
