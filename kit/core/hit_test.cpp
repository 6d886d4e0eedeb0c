/*
 * Classifies a client-area point by testing the resize borders first and the caption second, so a
 * border wins where the two overlap.
 */
#include "kit/core/hit_test.h"

namespace ui {

HitArea HitTestWindow(const HitTestInput& in) {
  const UiPoint p = in.point;
  // 64-bit, so that no border width can wrap the comparisons.
  const long long w = in.client.cx;
  const long long h = in.client.cy;
  if (!in.maximized) {
    const UiRect& sb = in.size_box;
    const bool left = p.x < sb.left;
    // With a width of 800 and a right border of 4, x from 796 on counts as right.
    const bool right = p.x >= w - sb.right;
    if (p.y < sb.top) {
      if (left) return HitArea::kTopLeft;
      if (right) return HitArea::kTopRight;
      return HitArea::kTop;
    }
    if (p.y >= h - sb.bottom) {
      if (left) return HitArea::kBottomLeft;
      if (right) return HitArea::kBottomRight;
      return HitArea::kBottom;
    }
    if (left) return HitArea::kLeft;
    if (right) return HitArea::kRight;
  }
  const UiRect& c = in.caption;
  const bool in_caption = p.x >= c.left && p.x < w - c.right && p.y >= c.top && p.y < c.bottom;
  // With nothing under the point the answer is client, even inside the caption.
  if (in_caption && in.under == ControlUnder::kPlain) return HitArea::kCaption;
  return HitArea::kClient;
}

}  // namespace ui
