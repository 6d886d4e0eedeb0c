// Text style of labels and buttons and the "align" words. The flag values
// are those of the system's text drawing (DT_*). Portable.
#pragma once

#include <string>

namespace ui {

enum TextStyle : unsigned {
  kTextLeft = 0x0,
  kTextTop = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,
  kTextEndEllipsis = 0x8000,
};

constexpr unsigned kLabelDefaultStyle =
    kTextLeft | kTextTop | kTextSingleLine | kTextNoClip | kTextEndEllipsis;
constexpr unsigned kButtonDefaultStyle = kLabelDefaultStyle | kTextCenter | kTextVCenter;

// Applies every align word found (as a substring) in `value`, in the order
// left, center, right, top, vcenter, bottom.
unsigned ApplyAlign(unsigned style, const std::wstring& value);

}  // namespace ui
