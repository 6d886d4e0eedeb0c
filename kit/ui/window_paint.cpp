// Painting of a kit window: the control tree (and the kit's own shadow
// picture) drawn into one buffer, then copied to the window or, for a
// layered window, handed to the system with per-pixel alpha.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <memory>

#include "kit/ui/render.h"
#include "kit/ui/window.h"
#include "platform/win/scoped.h"

namespace ui {
namespace {

// Private: a deferred repaint of a layered window.
constexpr UINT kMsgLayeredPaint = WM_APP + 0x3A1;

// A 32-bit top-down DIB the control tree is painted into.
class PaintBuffer {
 public:
  PaintBuffer(HDC ref, int cx, int cy)
      : cx_(cx),
        cy_(cy),
        info_(TopDown32(cx, cy)),
        dc_(CreateCompatibleDC(ref)),
        bitmap_(CreateDIBSection(ref, &info_, DIB_RGB_COLORS, &bits_, nullptr, 0)),
        selected_(dc_.get(), bitmap_.get()) {}
  bool Valid() const { return dc_ && bitmap_ && bits_; }
  HDC Dc() const { return dc_.get(); }
  // Wraps the pixels (premultiplied alpha, as UpdateLayeredWindow wants).
  std::unique_ptr<Gdiplus::Bitmap> Surface() {
    return std::make_unique<Gdiplus::Bitmap>(cx_, cy_, cx_ * 4, PixelFormat32bppPARGB,
                                             static_cast<BYTE*>(bits_));
  }

 private:
  static BITMAPINFO TopDown32(int cx, int cy) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
  }

  int cx_, cy_;
  void* bits_ = nullptr;
  BITMAPINFO info_;
  // Released in reverse: the bitmap leaves the DC before either goes.
  platform::ScopedMemoryDc dc_;
  platform::ScopedGdiObject<HBITMAP> bitmap_;
  platform::ScopedSelect selected_;
};

}  // namespace

void Window::Invalidate(const UiRect& rc) {
  if (!hwnd_) return;
  if (IsLayered()) {
    if (!layered_paint_pending_) {
      layered_paint_pending_ = true;
      PostMessageW(hwnd_, kMsgLayeredPaint, 0, 0);
    }
    return;
  }
  RECT r = {rc.left, rc.top, rc.right, rc.bottom};
  InvalidateRect(hwnd_, &r, FALSE);
}

bool Window::PaintMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  (void)wparam, (void)lparam;
  *result = 0;
  switch (msg) {
    case WM_SIZE:
      needs_layout_ = true;
      if (IsLayered()) {
        Invalidate(UiRect());
      } else {
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return false;  // the default handling follows
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd_, &ps);
      EndPaint(hwnd_, &ps);
      PaintAll();
      return true;
    }
    case kMsgLayeredPaint:
      layered_paint_pending_ = false;
      PaintAll();
      return true;
    default:
      return false;
  }
}

void Window::PaintAll() {
  if (!hwnd_) return;
  if (needs_layout_) Relayout();
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (cx <= 0 || cy <= 0) return;
  platform::ScopedWindowDc screen(hwnd_);
  PaintBuffer buffer(screen.get(), cx, cy);
  if (!buffer.Valid()) return;
  {
    std::unique_ptr<Gdiplus::Bitmap> surface = buffer.Surface();
    Gdiplus::Graphics g(surface.get());
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    Render render(&g, resource_path_);
    if (shadow_attached_ && !shadow_image_.empty()) {
      render.DrawImage(UiRect(0, 0, cx, cy), shadow_image_);
    }
    if (root_) root_->Paint(render, UiRect(0, 0, cx, cy));
  }
  if (IsLayered()) {
    RECT wr;
    GetWindowRect(hwnd_, &wr);
    POINT dst = {wr.left, wr.top};
    SIZE size = {cx, cy};
    POINT src = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd_, screen.get(), &dst, &size, buffer.Dc(), &src, 0, &blend, ULW_ALPHA);
  } else {
    BitBlt(screen.get(), 0, 0, cx, cy, buffer.Dc(), 0, 0, SRCCOPY);
  }
}

}  // namespace ui
