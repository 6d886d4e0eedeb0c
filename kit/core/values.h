// Value syntaxes of window descriptions: integer, pair, rectangle, boolean,
// length and colour value. Portable.
#pragma once

#include <cstdint>
#include <string>

#include "kit/ui/ui_types.h"

namespace ui {

// Signed decimal with leading blanks and a sign; stops at the first other
// character. Saturates at the int range. `end` (optional) receives the
// position after the number (or the start when there was none).
int ParseInt(const std::wstring& text, size_t pos = 0, size_t* end = nullptr);
// "cx,cy": two integers, one separator character skipped after each.
UiSize ParsePair(const std::wstring& text);
// "l,t,r,b": four integers, one separator character skipped after each.
UiRect ParseRect(const std::wstring& text);
// Exactly "true" is true.
bool ParseBool(const std::wstring& text);
// "stretch" -> kLengthStretch, "auto" -> kLengthAuto, else pixels (a negative
// number gives 0).
int ParseLength(const std::wstring& text);
// "#AARRGGBB": the first character is dropped and the rest read as hex up to
// the first non-hex digit; saturates at 0xFFFFFFFF.
uint32_t ParseColorValue(const std::wstring& text);

}  // namespace ui
