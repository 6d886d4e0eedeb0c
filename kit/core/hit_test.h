// The answer to the system's hit test from a window's resize borders and
// drag area, in client coordinates. Portable.
#pragma once

#include "kit/ui/ui_types.h"

namespace ui {

enum class HitArea {
  kClient,
  kCaption,
  kLeft,
  kRight,
  kTop,
  kTopLeft,
  kTopRight,
  kBottom,
  kBottomLeft,
  kBottomRight,
};

// What lies under the point: nothing, a control that lets the window be
// dragged, or a button / rich-text edit (never a drag area).
enum class ControlUnder { kNone, kPlain, kButtonOrEdit };

struct HitTestInput {
  UiPoint point;
  UiSize client;
  UiRect caption;  // left/right from the sides, top/bottom from the top edge
  UiRect size_box;
  bool maximized = false;
  ControlUnder under = ControlUnder::kNone;
};

HitArea HitTestWindow(const HitTestInput& in);

}  // namespace ui
