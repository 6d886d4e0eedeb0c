/*
 * Computes child rectangles and content sizes from plain values, keeping no state between calls.
 * ArrangeChildren places the items of a float box independently; for the other kinds it makes two
 * passes, the first summing fixed lengths and margins, the second sharing what is left among
 * stretched items. Horizontal and Vertical turn an item into an Axis, so that one piece of code
 * serves both directions. ChildrenExtent and NaturalSize work the other way, from the contents to
 * a size.
 */
#include "kit/core/layout.h"

#include <algorithm>
#include <climits>

namespace ui {
namespace {

// Positions are summed in 64 bits: a description may give any int as a
// length or margin, and a sum past the int range must not wrap.
using Wide = long long;

// The lower bound wins when the bounds cross: Clamp(70, 80, 60) gives 80.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
int ToInt(Wide v) { return SaturateToInt(v); }
Wide Width(const UiRect& r) { return static_cast<Wide>(r.right) - r.left; }
Wide Height(const UiRect& r) { return static_cast<Wide>(r.bottom) - r.top; }

// The axis-neutral view of one item: "main" runs along the box's direction.
struct Axis {
  int length;
  int natural;
  int min;
  int max;
  int margin_before;
  int margin_after;
};

// Callers deal with kLengthStretch before they get here, so the minimum and maximum act on pixel
// and auto lengths but not on stretched ones.
int FixedLength(const Axis& a) {
  if (a.length == kLengthAuto) return Clamp(a.natural, a.min, a.max);
  return Clamp(a.length, a.min, a.max);
}

// Cross direction: stretch fills the box less the margins.
void Cross(const Axis& a, Wide start, Wide extent, int* out_start, int* out_end) {
  const Wide begin = start + a.margin_before;
  // An extent of 100 with margins 10 and 20 leaves 70; margins wider than the box give length 0,
  // not an inverted rectangle.
  const Wide len = a.length == kLengthStretch
                       ? std::max<Wide>(0, extent - a.margin_before - a.margin_after)
                       : FixedLength(a);
  *out_start = ToInt(begin);
  *out_end = ToInt(begin + len);
}

Axis Horizontal(const LayoutItem& it) {
  return {it.width, it.natural.cx, it.min_width, it.max_width, it.margin.left, it.margin.right};
}
Axis Vertical(const LayoutItem& it) {
  return {it.height, it.natural.cy, it.min_height, it.max_height, it.margin.top, it.margin.bottom};
}

}  // namespace

std::vector<UiRect> ArrangeChildren(LayoutKind kind, const UiRect& box,
                                    const std::vector<LayoutItem>& items) {
  // Filled up front so that skipped items need no further code and the indexes stay aligned with
  // items.
  std::vector<UiRect> rects(items.size(), UiRect(box.left, box.top, box.left, box.top));
  if (kind == LayoutKind::kFloat) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].visible) continue;
      UiRect& r = rects[i];
      Cross(Horizontal(items[i]), box.left, Width(box), &r.left, &r.right);
      Cross(Vertical(items[i]), box.top, Height(box), &r.top, &r.bottom);
    }
    return rects;
  }
  const bool horizontal = kind == LayoutKind::kHorizontal;
  const Wide main_start = horizontal ? box.left : box.top;
  const Wide main_extent = horizontal ? Width(box) : Height(box);
  const Wide cross_start = horizontal ? box.top : box.left;
  const Wide cross_extent = horizontal ? Height(box) : Width(box);

  Wide used = 0;
  int stretch_count = 0;
  for (const LayoutItem& it : items) {
    if (!it.visible) continue;
    Axis a = horizontal ? Horizontal(it) : Vertical(it);
    // Margins of stretched items count here too, so that the remainder is pure length to share
    // out.
    used += static_cast<Wide>(a.margin_before) + a.margin_after;
    if (a.length == kLengthStretch) {
      ++stretch_count;
    } else {
      used += FixedLength(a);
    }
  }
  const Wide remaining = main_extent - used;
  Wide share = 0;
  Wide extra = 0;
  if (stretch_count > 0 && remaining > 0) {
    // With 100 left for 3 stretched items, share is 33 and extra is 1, which gives 34, 33 and 33
    // and loses no pixel. When nothing is left, both stay 0 and stretched items get no length.
    share = remaining / stretch_count;
    extra = remaining % stretch_count;
  }

  Wide pos = main_start;
  for (size_t i = 0; i < items.size(); ++i) {
    const LayoutItem& it = items[i];
    if (!it.visible) continue;
    Axis a = horizontal ? Horizontal(it) : Vertical(it);
    Wide len;
    if (a.length == kLengthStretch) {
      len = share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    } else {
      len = FixedLength(a);
    }
    // The running position stays in 64 bits and only the stored edges are saturated, so later
    // items are still placed from the exact sum.
    pos += a.margin_before;
    const int begin = ToInt(pos);
    pos += len;
    const int end = ToInt(pos);
    pos += a.margin_after;
    int cb, ce;
    Cross(horizontal ? Vertical(it) : Horizontal(it), cross_start, cross_extent, &cb, &ce);
    rects[i] = horizontal ? UiRect(begin, cb, end, ce) : UiRect(cb, begin, ce, end);
  }
  return rects;
}

UiSize ChildrenExtent(LayoutKind kind, const std::vector<ExtentItem>& items) {
  Wide main = 0, cross = 0;
  for (const ExtentItem& it : items) {
    // A negative size counts as 0, while a negative margin does reduce the sum. Two children 30
    // and 50 wide, each with a left margin of 5, make an HBox extent of 90.
    const Wide w = std::max(0, it.size.cx) + static_cast<Wide>(it.margin.left) + it.margin.right;
    const Wide h = std::max(0, it.size.cy) + static_cast<Wide>(it.margin.top) + it.margin.bottom;
    if (kind == LayoutKind::kHorizontal) {
      main += w, cross = std::max(cross, h);
    } else if (kind == LayoutKind::kVertical) {
      main += h, cross = std::max(cross, w);
    } else {
      main = std::max(main, w), cross = std::max(cross, h);
    }
  }
  const bool vertical = kind == LayoutKind::kVertical;
  // In a VBox main holds the height, so the two are swapped back into width and height.
  return {ToInt(vertical ? cross : main), ToInt(vertical ? main : cross)};
}

UiSize NaturalSize(const AutoSizeInput& input) {
  if (input.has_picture && input.has_source) {
    return {input.source.GetWidth(), input.source.GetHeight()};
  }
  if (input.has_picture) {
    return {std::max(input.picture_size.cx, input.text_size.cx),
            std::max(input.picture_size.cy, input.text_size.cy)};
  }
  return input.text_size;
}

}  // namespace ui
