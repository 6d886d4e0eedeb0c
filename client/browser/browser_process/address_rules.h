// Address comparisons of the browser control.
#pragma once

#include <string_view>

namespace comp {

// The address up to (not including) its first "#".
std::u16string_view WithoutFragment(std::u16string_view address);
// Whether the main frame's address changed, ignoring fragments.
bool MainAddressChanged(std::u16string_view previous, std::u16string_view current);

}  // namespace comp
