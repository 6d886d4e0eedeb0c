// Fuzzes box layout and the window hit test with arbitrary lengths, margins,
// limits and points, as a window description can give them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/core/hit_test.h"
#include "kit/core/layout.h"

namespace {

// Turns the input into numbers and uses them for one layout or one hit test. The numbers are taken
// as they come, so edges may be reversed, limits may contradict each other and points may lie
// outside the window. Broken rules end in abort, while overflow in the size getters and extents
// shows up when the build has a sanitizer for it.
ui::UiRect AnyRect(FuzzedDataProvider& in) {
  ui::UiRect r;
  r.left = in.ConsumeIntegral<int>();
  r.top = in.ConsumeIntegral<int>();
  r.right = in.ConsumeIntegral<int>();
  r.bottom = in.ConsumeIntegral<int>();
  return r;
}

// Picks the two special lengths by name in two of three cases, since a random int would almost
// never hit them; the third may be negative or huge.
int AnyLength(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return ui::kLengthStretch;
    case 1:
      return ui::kLengthAuto;
    default:
      return in.ConsumeIntegral<int>();
  }
}

void Layout(FuzzedDataProvider& in) {
  const auto kind = static_cast<ui::LayoutKind>(in.ConsumeIntegralInRange(0, 2));
  const ui::UiRect box = AnyRect(in);
  std::vector<ui::LayoutItem> items(in.ConsumeIntegralInRange<size_t>(0, 16));
  for (ui::LayoutItem& it : items) {
    it.width = AnyLength(in);
    it.height = AnyLength(in);
    it.margin = AnyRect(in);
    it.min_width = in.ConsumeIntegral<int>();
    it.max_width = in.ConsumeIntegral<int>();
    it.min_height = in.ConsumeIntegral<int>();
    it.max_height = in.ConsumeIntegral<int>();
    it.visible = in.ConsumeBool();
    it.natural = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()};
  }
  const std::vector<ui::UiRect> rects = ui::ArrangeChildren(kind, box, items);
  // Hidden items must have a rectangle too, and the loop below indexes rects by item, so this
  // check comes first.
  if (rects.size() != items.size()) std::abort();
  // An auto-sized box's extent and every rectangle's size stay in range.
  std::vector<ui::ExtentItem> extent;
  for (const ui::LayoutItem& it : items) extent.push_back({it.natural, it.margin});
  (void)ui::ChildrenExtent(kind, extent);
  (void)box.GetWidth(), (void)box.GetHeight();
  for (size_t i = 0; i < items.size(); ++i) {
    (void)rects[i].GetWidth(), (void)rects[i].GetHeight();
    // A hidden item must get an empty rectangle at the box's top left corner.
    if (!items[i].visible && !(rects[i] == ui::UiRect(box.left, box.top, box.left, box.top))) {
      std::abort();
    }
  }
}

void HitTest(FuzzedDataProvider& in) {
  ui::HitTestInput hit;
  hit.point = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()};
  hit.client = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()};
  hit.caption = AnyRect(in);
  hit.size_box = AnyRect(in);
  hit.maximized = in.ConsumeBool();
  hit.under = static_cast<ui::ControlUnder>(in.ConsumeIntegralInRange(0, 2));
  // When the window is not maximized no result is compared; the call just has to survive the
  // numbers.
  const ui::HitArea area = ui::HitTestWindow(hit);
  // A maximised window has no resize borders.
  if (hit.maximized && area != ui::HitArea::kClient && area != ui::HitArea::kCaption) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    Layout(in);
  } else {
    HitTest(in);
  }
  return 0;
}
