// Reader of image strings: a bare path, or items key='value' separated by
// single blanks (file, res, source, dest, corner, fade, ...). Portable.
#pragma once

#include <string>

#include "kit/ui/ui_types.h"

namespace ui {

struct ImageAttribute {
  std::wstring file;
  bool has_source = false;
  UiRect source;  // part of the picture, in picture pixels
  bool has_dest = false;
  UiRect dest;    // relative to the control's top-left corner
  UiRect corner;  // unstretched border widths (nine-part)
  int fade = 255;
  bool xtiled = false;
  bool ytiled = false;
  int play_count = -1;
};

ImageAttribute ParseImageString(const std::wstring& text);

// Where the picture goes in a control at `control`: its "dest" part moved by
// the control's top-left corner, else the whole control. Saturates.
UiRect DestinationRect(const UiRect& control, const ImageAttribute& image);

}  // namespace ui
