// Placement of box children, natural sizes and the window hit test.
#include <gtest/gtest.h>

#include <climits>

#include "kit/core/hit_test.h"
#include "kit/core/image_string.h"
#include "kit/core/layout.h"

namespace ui {
namespace {

// Compares the layout, sizing and hit test functions with results worked out by hand. Rectangles
// and margins are written as left, top, right, bottom, and a rectangle's width is right minus
// left. Fixed builds a child from two lengths and a margin, and tests change other fields
// afterwards; the layout returns one rectangle per child, in the same order. CheckHits runs the
// hit tests, with one table row per point. The saturation cases sit near the int limits, where
// plain addition would overflow.
LayoutItem Fixed(int w, int h, UiRect margin = {}) {
  LayoutItem it;
  it.width = w;
  it.height = h;
  it.margin = margin;
  return it;
}

TEST(Layout, HorizontalStretchShareAndRemainder) {
  // 100 wide: fixed 10 + margins 2+3 leave 85 for three stretch children:
  // 28 each, the one left-over pixel to the first stretch child.
  std::vector<LayoutItem> items = {Fixed(kLengthStretch, kLengthStretch),
                                   Fixed(10, 20, {2, 1, 3, 0}), Fixed(kLengthStretch, 5),
                                   Fixed(kLengthStretch, kLengthStretch, {0, 4, 0, 6})};
  std::vector<UiRect> r = ArrangeChildren(LayoutKind::kHorizontal, UiRect(0, 0, 100, 50), items);
  // The left-over pixel makes this 29 wide; with 28 the last child would end at 99 instead of 100.
  EXPECT_EQ(r[0], UiRect(0, 0, 29, 50));
  EXPECT_EQ(r[1], UiRect(31, 1, 41, 21));   // starts at its own left margin
  EXPECT_EQ(r[2], UiRect(44, 0, 72, 5));    // after the previous right margin
  EXPECT_EQ(r[3], UiRect(72, 4, 100, 44));  // stretch height less top and bottom margins
}

TEST(Layout, ZeroHiddenAndOverfull) {
  // "0" is a zero size, not stretch; a hidden child takes no space.
  LayoutItem hidden = Fixed(30, 30);
  hidden.visible = false;
  std::vector<LayoutItem> items = {Fixed(0, 0), hidden, Fixed(kLengthStretch, kLengthStretch)};
  std::vector<UiRect> r = ArrangeChildren(LayoutKind::kVertical, UiRect(10, 20, 60, 120), items);
  EXPECT_EQ(r[0], UiRect(10, 20, 10, 20));
  // The hidden child would have taken 30 rows; the stretch child gets all 100, from 20 to 120.
  EXPECT_EQ(r[2], UiRect(10, 20, 60, 120));
  // Fixed children wider than the box: stretch children get 0, never negative.
  std::vector<LayoutItem> over = {Fixed(80, 10), Fixed(kLengthStretch, 10), Fixed(40, 10)};
  r = ArrangeChildren(LayoutKind::kHorizontal, UiRect(0, 0, 100, 10), over);
  EXPECT_EQ(r[1], UiRect(80, 0, 80, 10));
  // 80 and 40 need 120 of 100, so the last child runs past the right edge; fixed children are
  // neither shrunk nor clipped.
  EXPECT_EQ(r[2], UiRect(80, 0, 120, 10));
}

TEST(Layout, HugeMarginsSaturateInsteadOfWrapping) {
  // A margin near the int limit pushes later children to the limit, never
  // round to negative positions.
  const int huge = 2147483000;
  std::vector<LayoutItem> items = {Fixed(10, 10, {0, 0, huge, 0}), Fixed(10, 10, {huge, 0, 0, 0})};
  std::vector<UiRect> r = ArrangeChildren(LayoutKind::kHorizontal, UiRect(0, 0, 100, 10), items);
  EXPECT_EQ(r[0], UiRect(0, 0, 10, 10));
  // 10 + 2147483000 + 2147483000 exceeds INT_MAX, so both edges stop at the limit and the child
  // loses its width of 10.
  EXPECT_EQ(r[1], UiRect(INT_MAX, 0, INT_MAX, 10));
  // A stretch child still ends at the box's right edge.
  r = ArrangeChildren(LayoutKind::kFloat, UiRect(-1000000, 0, 100, 10),
                      {Fixed(kLengthStretch, 10, {-huge, 0, 0, 0})});
  EXPECT_EQ(r[0], UiRect(INT_MIN, 0, 100, 10));
}

TEST(Layout, FixedSizesAreClampedAndAutoUsesNatural) {
  LayoutItem clamped = Fixed(500, 10);
  clamped.max_width = 50;
  LayoutItem autosized = Fixed(kLengthAuto, kLengthAuto);
  autosized.natural = {20, 20};
  std::vector<UiRect> r =
      ArrangeChildren(LayoutKind::kHorizontal, UiRect(0, 0, 200, 32), {clamped, autosized});
  EXPECT_EQ(r[0], UiRect(0, 0, 50, 10));
  // Starts at 50, after the clamped width rather than the requested 500, and its natural 20 x 20
  // gives the right edge 70 and the bottom 20.
  EXPECT_EQ(r[1], UiRect(50, 0, 70, 20));
}

TEST(Layout, FloatBoxPlacesChildrenAtTheirMargins) {
  LayoutItem a = Fixed(kLengthAuto, kLengthAuto);
  a.natural = {20, 20};
  LayoutItem b = Fixed(kLengthStretch, kLengthStretch, {3, 4, 5, 6});
  std::vector<UiRect> r = ArrangeChildren(LayoutKind::kFloat, UiRect(100, 10, 121, 36), {a, b});
  EXPECT_EQ(r[0], UiRect(100, 10, 120, 30));
  // Both children are placed from the box's own corner and may overlap: 100 + 3, 10 + 4, 121 - 5,
  // 36 - 6.
  EXPECT_EQ(r[1], UiRect(103, 14, 116, 30));
}

TEST(Layout, StartWindowRowPutsButtonsAt1090And1127) {
  // The start window: a 1316 x 787 column; a 32-high row with margin
  // 1090,200 holding 29 x 30, 8, 29 x 30; then a filler.
  std::vector<UiRect> column = ArrangeChildren(
      LayoutKind::kVertical, UiRect(0, 0, 1316, 787),
      {Fixed(kLengthStretch, 32, {1090, 200, 0, 0}), Fixed(kLengthStretch, kLengthStretch)});
  // The stretch width is 1316 - 1090 = 226. The top margin of 200 counts in the column, so the
  // filler starts at 200 + 32 = 232.
  EXPECT_EQ(column[0], UiRect(1090, 200, 1316, 232));
  EXPECT_EQ(column[1], UiRect(0, 232, 1316, 787));
  // The row uses the first column rectangle as its box, so results are in window coordinates: 1090
  // + 29 + 8 = 1127 for the second button.
  std::vector<UiRect> row = ArrangeChildren(
      LayoutKind::kHorizontal, column[0], {Fixed(29, 30), Fixed(8, kLengthStretch), Fixed(29, 30)});
  EXPECT_EQ(row[0], UiRect(1090, 200, 1119, 230));
  EXPECT_EQ(row[2], UiRect(1127, 200, 1156, 230));
}

// Sizes, extents and picture parts built from description values saturate
// at the int range like the layout does, instead of wrapping (UBSan).
TEST(Saturation, WidthsExtentsAndPictureDestinations) {
  // The distance from INT_MIN to 100 does not fit an int and becomes INT_MAX. A reversed rectangle
  // keeps its negative size, so callers cannot assume a width of at least 0.
  struct RectCase {
    UiRect rect;
    int width, height;
  } rects[] = {
      {UiRect(3, 4, 10, 20), 7, 16},
      {UiRect(INT_MIN, 0, 100, 10), INT_MAX, 10},
      {UiRect(INT_MAX, INT_MIN, INT_MIN, INT_MAX), INT_MIN, INT_MAX},
  };
  for (const RectCase& c : rects) {
    EXPECT_EQ(c.rect.GetWidth(), c.width) << c.rect.left;
    EXPECT_EQ(c.rect.GetHeight(), c.height) << c.rect.left;
  }
  AutoSizeInput sprite;
  sprite.has_picture = sprite.has_source = true;
  sprite.source = UiRect(INT_MIN, INT_MIN, INT_MAX, 0);
  EXPECT_EQ(NaturalSize(sprite), (UiSize{INT_MAX, INT_MAX}));

  const int huge = 2147483000;
  // Extents add up along the box's direction and take the largest across it. In the first case the
  // width is 1 + 10 + 3 + 5 = 19 and the height is the larger of 2 + 20 + 4 and 5. A float box
  // takes the largest both ways. The last case shows that the sum may go negative while the cross
  // size stops at 0.
  struct ExtentCase {
    LayoutKind kind;
    std::vector<ExtentItem> items;
    UiSize extent;
  } extents[] = {
      {LayoutKind::kHorizontal, {{{10, 20}, {1, 2, 3, 4}}, {{5, 5}, {}}}, {19, 26}},
      {LayoutKind::kVertical, {{{10, 20}, {1, 2, 3, 4}}, {{5, 5}, {}}}, {14, 31}},
      {LayoutKind::kFloat, {{{10, 20}, {1, 2, 3, 4}}, {{50, 5}, {}}}, {50, 26}},
      {LayoutKind::kHorizontal,
       {{{INT_MAX, 1}, {}}, {{INT_MAX, 1}, {huge, 0, huge, 0}}},
       {INT_MAX, 1}},
      {LayoutKind::kVertical, {{{1, huge}, {0, huge, 0, huge}}}, {1, INT_MAX}},
      {LayoutKind::kFloat, {{{huge, huge}, {huge, huge, huge, huge}}}, {INT_MAX, INT_MAX}},
      {LayoutKind::kHorizontal, {{{0, 0}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}}}, {INT_MIN, 0}},
  };
  for (const ExtentCase& c : extents) {
    EXPECT_EQ(ChildrenExtent(c.kind, c.items), c.extent) << static_cast<int>(c.kind);
  }

  ImageAttribute none = ParseImageString(L"file='a.png'");
  ImageAttribute part = ParseImageString(L"file='a.png' dest='2,3,12,13'");
  ImageAttribute far = ParseImageString(L"file='a.png' dest='0,-5,2147483647,100'");
  EXPECT_EQ(DestinationRect(UiRect(100, 200, 150, 260), none), UiRect(100, 200, 150, 260));
  // The dest is an offset from the control's corner: 100 + 2, 200 + 3, 100 + 12, 200 + 13.
  EXPECT_EQ(DestinationRect(UiRect(100, 200, 150, 260), part), UiRect(102, 203, 112, 213));
  EXPECT_EQ(DestinationRect(UiRect(huge, INT_MIN, INT_MAX, 0), far),
            UiRect(huge, INT_MIN, INT_MAX, INT_MIN + 100));
}

TEST(NaturalSize, PictureSourceFileAndText) {
  AutoSizeInput sprite;
  sprite.has_picture = sprite.has_source = true;
  sprite.source = UiRect(0, 30, 29, 60);
  sprite.picture_size = {29, 90};
  sprite.text_size = {100, 100};
  // A source part gives the size alone, 29 x 30; the 29 x 90 picture and the larger text are
  // ignored.
  EXPECT_EQ(NaturalSize(sprite), (UiSize{29, 30}));
  AutoSizeInput file;
  file.has_picture = true;
  file.picture_size = {20, 20};
  file.text_size = {35, 12};
  // With a whole picture each axis takes the larger of picture and text: 35 from the text, 20 from
  // the picture.
  EXPECT_EQ(NaturalSize(file), (UiSize{35, 20}));
  AutoSizeInput missing;
  missing.has_picture = true;  // the file could not be read: only the text
  missing.text_size = {40, 17};
  EXPECT_EQ(NaturalSize(missing), (UiSize{40, 17}));
  AutoSizeInput text;
  text.text_size = {7, 9};
  EXPECT_EQ(NaturalSize(text), (UiSize{7, 9}));
}

struct HitCase {
  int x, y;
  bool maximized;
  ControlUnder under;
  HitArea expected;
};

void CheckHits(UiSize client, UiRect caption, UiRect size_box, const std::vector<HitCase>& cases) {
  for (const HitCase& c : cases) {
    HitTestInput in;
    in.point = {c.x, c.y};
    in.client = client;
    in.caption = caption;
    in.size_box = size_box;
    in.maximized = c.maximized;
    in.under = c.under;
    EXPECT_EQ(HitTestWindow(in), c.expected) << c.x << "," << c.y << " max=" << c.maximized;
  }
}

TEST(HitTest, StartWindowDragsInTheTop741RowsExceptOnButtons) {
  const auto P = ControlUnder::kPlain;
  const auto B = ControlUnder::kButtonOrEdit;
  // The caption's fourth number is a row counted from the top, so rows 0 to 740 drag and 741 does
  // not; its right 0 means no inset, which lets x 1315 drag.
  CheckHits({1316, 787}, UiRect(0, 0, 0, 741), UiRect(),
            {
                {0, 0, false, P, HitArea::kCaption},
                {1315, 740, false, P, HitArea::kCaption},
                {600, 741, false, P, HitArea::kClient},  // the bottom 46 rows do not drag
                {600, 786, false, P, HitArea::kClient},
                {1100, 210, false, B, HitArea::kClient},  // a button
                {10, 10, false, ControlUnder::kNone, HitArea::kClient},
            });
}

TEST(HitTest, GameWindowBordersCornersAndMaximised) {
  const auto P = ControlUnder::kPlain;
  const auto B = ControlUnder::kButtonOrEdit;
  // With 8 px borders the right one starts at 1440 - 8 = 1432 and the bottom one at 860 - 8 = 852.
  // The points sit on both sides of these limits, and a corner needs both borders at once.
  CheckHits({1440, 860}, UiRect(0, 0, 0, 32), UiRect(8, 8, 8, 8),
            {
                {0, 0, false, P, HitArea::kTopLeft},
                {7, 7, false, P, HitArea::kTopLeft},
                {8, 7, false, P, HitArea::kTop},
                {1432, 3, false, P, HitArea::kTopRight},
                {1431, 3, false, P, HitArea::kTop},
                {3, 852, false, P, HitArea::kBottomLeft},
                {1439, 859, false, P, HitArea::kBottomRight},
                {700, 852, false, P, HitArea::kBottom},
                {700, 851, false, P, HitArea::kClient},
                {0, 400, false, P, HitArea::kLeft},
                {1435, 400, false, P, HitArea::kRight},
                {700, 20, false, P, HitArea::kCaption},
                {700, 32, false, P, HitArea::kClient},
                {1400, 5, false, B, HitArea::kTop},  // borders come before buttons
                {1400, 12, false, B, HitArea::kClient},
                // Maximised: no resize borders, the caption reaches the edges.
                {0, 0, true, P, HitArea::kCaption},
                {1439, 859, true, P, HitArea::kClient},
                {0, 400, true, P, HitArea::kClient},
            });
}

TEST(HitTest, NoDragAreaAndSideInsets) {
  // With a caption height of 0 and no borders, even the corner pixel is client area.
  CheckHits({601, 356}, UiRect(0, 0, 0, 0), UiRect(),
            {
                {0, 0, false, ControlUnder::kPlain, HitArea::kClient},
                {300, 100, false, ControlUnder::kPlain, HitArea::kClient},
            });
  // Left and right insets count from each side.
  CheckHits({100, 50}, UiRect(10, 5, 20, 30), UiRect(),
            {
                {9, 10, false, ControlUnder::kPlain, HitArea::kClient},
                {10, 10, false, ControlUnder::kPlain, HitArea::kCaption},
                {79, 29, false, ControlUnder::kPlain, HitArea::kCaption},
                {80, 10, false, ControlUnder::kPlain, HitArea::kClient},
                {50, 4, false, ControlUnder::kPlain, HitArea::kClient},
            });
}

}  // namespace
}  // namespace ui
