// Placement of a box's children: HBox (left to right), VBox (top to bottom)
// and Box (over each other). Portable.
#pragma once

#include <vector>

#include "kit/ui/box.h"
#include "kit/ui/ui_types.h"

namespace ui {

struct LayoutItem {
  int width = kLengthStretch;  // kLengthStretch, kLengthAuto or pixels
  int height = kLengthStretch;
  UiRect margin;
  int min_width = 0;
  int max_width = 9999999;
  int min_height = 0;
  int max_height = 9999999;
  bool visible = true;
  UiSize natural;  // stands for "auto"
};

// One rectangle per item, in the coordinates of `box`; hidden items get an
// empty rectangle at the box's origin.
std::vector<UiRect> ArrangeChildren(LayoutKind kind, const UiRect& box,
                                    const std::vector<LayoutItem>& items);

// Extent of a box's visible children with their margins: summed along an
// HBox or VBox, the largest across and in a Box; saturates at the int range.
struct ExtentItem {
  UiSize size;
  UiRect margin;
};
UiSize ChildrenExtent(LayoutKind kind, const std::vector<ExtentItem>& items);

// Natural size of a control with an "auto" length: the size of the picture's
// source rectangle when it has one; else the picture file's size, enlarged to
// the text's size where that is larger; without a picture the text's size.
struct AutoSizeInput {
  bool has_picture = false;
  bool has_source = false;
  UiRect source;
  UiSize picture_size;  // 0x0 when the file is missing
  UiSize text_size;
};
UiSize NaturalSize(const AutoSizeInput& input);

}  // namespace ui
