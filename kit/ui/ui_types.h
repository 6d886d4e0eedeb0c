// Plain geometry of the kit, in window client pixels. Portable.
#pragma once

namespace ui {

// Description values may be any int: sums and differences of them are taken
// in 64 bits and saturate at the int range instead of wrapping.
constexpr int SaturateToInt(long long v) {
  return v > 2147483647LL ? 2147483647 : v < -2147483648LL ? -2147483647 - 1 : static_cast<int>(v);
}
constexpr int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<long long>(a) + b); }
constexpr int SaturatingSub(int a, int b) { return SaturateToInt(static_cast<long long>(a) - b); }

struct UiPoint {
  int x = 0;
  int y = 0;
};

struct UiSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const UiSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct UiRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  UiRect() = default;
  UiRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  int GetWidth() const { return SaturatingSub(right, left); }
  int GetHeight() const { return SaturatingSub(bottom, top); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(UiPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  bool operator==(const UiRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const UiRect& o) const { return !(*this == o); }
};

// Special values of a fixed width or height.
constexpr int kLengthStretch = -1;
constexpr int kLengthAuto = -2;

}  // namespace ui
