#include "kit/core/layout.h"

#include <algorithm>

namespace ui {
namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// The axis-neutral view of one item: "main" runs along the box's direction.
struct Axis {
  int length;
  int natural;
  int min;
  int max;
  int margin_before;
  int margin_after;
};

int FixedLength(const Axis& a) {
  if (a.length == kLengthAuto) return Clamp(a.natural, a.min, a.max);
  return Clamp(a.length, a.min, a.max);
}

// Cross direction: stretch fills the box less the margins.
void Cross(const Axis& a, int start, int extent, int* out_start, int* out_end) {
  *out_start = start + a.margin_before;
  int len = a.length == kLengthStretch ? std::max(0, extent - a.margin_before - a.margin_after)
                                       : FixedLength(a);
  *out_end = *out_start + len;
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
  std::vector<UiRect> rects(items.size(), UiRect(box.left, box.top, box.left, box.top));
  if (kind == LayoutKind::kFloat) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].visible) continue;
      UiRect& r = rects[i];
      Cross(Horizontal(items[i]), box.left, box.GetWidth(), &r.left, &r.right);
      Cross(Vertical(items[i]), box.top, box.GetHeight(), &r.top, &r.bottom);
    }
    return rects;
  }
  const bool horizontal = kind == LayoutKind::kHorizontal;
  const int main_start = horizontal ? box.left : box.top;
  const int main_extent = horizontal ? box.GetWidth() : box.GetHeight();
  const int cross_start = horizontal ? box.top : box.left;
  const int cross_extent = horizontal ? box.GetHeight() : box.GetWidth();

  long long used = 0;
  int stretch_count = 0;
  for (const LayoutItem& it : items) {
    if (!it.visible) continue;
    Axis a = horizontal ? Horizontal(it) : Vertical(it);
    used += static_cast<long long>(a.margin_before) + a.margin_after;
    if (a.length == kLengthStretch) {
      ++stretch_count;
    } else {
      used += FixedLength(a);
    }
  }
  long long remaining = main_extent - used;
  int share = 0;
  int extra = 0;
  if (stretch_count > 0 && remaining > 0) {
    share = static_cast<int>(remaining / stretch_count);
    extra = static_cast<int>(remaining % stretch_count);
  }

  int pos = main_start;
  for (size_t i = 0; i < items.size(); ++i) {
    const LayoutItem& it = items[i];
    if (!it.visible) continue;
    Axis a = horizontal ? Horizontal(it) : Vertical(it);
    int len;
    if (a.length == kLengthStretch) {
      len = share + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
    } else {
      len = FixedLength(a);
    }
    pos += a.margin_before;
    int begin = pos;
    pos += len;
    int end = pos;
    pos += a.margin_after;
    int cb, ce;
    Cross(horizontal ? Vertical(it) : Horizontal(it), cross_start, cross_extent, &cb, &ce);
    rects[i] = horizontal ? UiRect(begin, cb, end, ce) : UiRect(cb, begin, ce, end);
  }
  return rects;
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
