/*
 * Compares addresses by the part before the first "#", so "page#a" and "page#b" count as the same.
 */
#include "client/browser/browser_process/address_rules.h"

namespace comp {

std::u16string_view WithoutFragment(std::u16string_view address) {
  // Without a "#", find returns npos and substr keeps the whole address.
  return address.substr(0, address.find(u'#'));
}

bool MainAddressChanged(std::u16string_view previous, std::u16string_view current) {
  return WithoutFragment(previous) != WithoutFragment(current);
}

}  // namespace comp
