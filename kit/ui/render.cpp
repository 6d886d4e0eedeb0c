/*
 * Draws fills, pictures and text for controls through GDI+, and measures pictures and text for
 * layout. A picture string is parsed, its file resolved against the theme and window folders, and
 * the bitmap taken from the shared cache, so measuring and painting load a file once. Text drawing
 * and text measuring share the same font lookup, format setup and rendering hint, which keeps the
 * measured extent in line with what is painted. Render borrows its graphics object, which must
 * outlive it.
 */
#include "kit/ui/render.h"

// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include <algorithm>
#include <cmath>

#include "kit/core/align.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/resources.h"
#include "platform/win/scoped.h"

namespace ui {
namespace {

// Takes a drive prefix or a leading double backslash as absolute. A path with a single leading
// backslash counts as relative.
bool IsAbsolute(const std::wstring& p) {
  return (p.size() > 1 && p[1] == L':') || (p.size() > 1 && p[0] == L'\\' && p[1] == L'\\');
}

void DrawPart(Gdiplus::Graphics* g, Gdiplus::Bitmap* bmp, const UiRect& dst, const UiRect& src,
              Gdiplus::ImageAttributes* attrs) {
  // Empty parts are normal in nine-part drawing: a zero corner, or a target smaller than its two
  // corners, leaves some of the nine without area.
  if (dst.IsEmpty() || src.IsEmpty()) return;
  g->DrawImage(bmp, Gdiplus::Rect(dst.left, dst.top, dst.GetWidth(), dst.GetHeight()), src.left,
               src.top, src.GetWidth(), src.GetHeight(), Gdiplus::UnitPixel, attrs);
}

void SetupFormat(unsigned style, Gdiplus::StringFormat& format) {
  // Centring wins when both the centre and the right flag are set; the vertical flags below work
  // the same way.
  if (style & kTextCenter) {
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
  } else if (style & kTextRight) {
    format.SetAlignment(Gdiplus::StringAlignmentFar);
  } else {
    format.SetAlignment(Gdiplus::StringAlignmentNear);
  }
  if (style & kTextVCenter) {
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  } else if (style & kTextBottom) {
    format.SetLineAlignment(Gdiplus::StringAlignmentFar);
  } else {
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
  }
  INT flags = 0;
  // Text wraps only when word break is set and single line is not; with both set it stays on one
  // line.
  if ((style & kTextSingleLine) || !(style & kTextWordBreak))
    flags |= Gdiplus::StringFormatFlagsNoWrap;
  if (style & kTextNoClip) flags |= Gdiplus::StringFormatFlagsNoClip;
  format.SetFormatFlags(flags);
  format.SetTrimming((style & kTextEndEllipsis) ? Gdiplus::StringTrimmingEllipsisCharacter
                                                : Gdiplus::StringTrimmingNone);
}

}  // namespace

Render::Render(Gdiplus::Graphics* graphics, std::wstring resource_path)
    : graphics_(graphics), resource_path_(std::move(resource_path)) {}

void Render::FillRect(const UiRect& rc, uint32_t argb) {
  // 0 is what the colour lookup returns for an unknown name, so such a fill is skipped.
  if (argb == 0 || rc.IsEmpty()) return;
  Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
  graphics_->FillRectangle(&brush, rc.left, rc.top, rc.GetWidth(), rc.GetHeight());
}

// The result tells whether a picture was found, not whether pixels changed: a fully faded picture
// still returns true.
bool Render::DrawImage(const UiRect& control_rc, const std::wstring& image, int alpha) {
  if (image.empty()) return false;
  ImageAttribute attr = ParseImageString(image);
  Gdiplus::Bitmap* bmp = ImageForPath(ResolveImagePath(resource_path_, attr.file));
  if (!bmp) return false;
  // Without a source part the whole bitmap is used.
  UiRect src = attr.has_source ? attr.source
                               : UiRect(0, 0, static_cast<int>(bmp->GetWidth()),
                                        static_cast<int>(bmp->GetHeight()));
  const UiRect dst = DestinationRect(control_rc, attr);
  // Both opacities multiply on the 0..255 scale, rounding down: a fade of 128 with alpha 128 gives
  // 16384 / 255 = 64. Only the caller's alpha is clamped here.
  int opacity = attr.fade * std::clamp(alpha, 0, 255) / 255;
  if (opacity <= 0) return true;
  Gdiplus::ImageAttributes attrs;
  Gdiplus::ImageAttributes* use_attrs = nullptr;
  if (opacity < 255) {
    // Identity for the colours, with only alpha scaled: opacity 64 multiplies each pixel's alpha
    // by about 0.25. At full opacity the matrix is left out.
    Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0},
                               {0, 1, 0, 0, 0},
                               {0, 0, 1, 0, 0},
                               {0, 0, 0, static_cast<Gdiplus::REAL>(opacity) / 255.0f, 0},
                               {0, 0, 0, 0, 1}}};
    attrs.SetColorMatrix(&m);
    use_attrs = &attrs;
  }
  // Edges are not blended with the transparent outside of the source part.
  Gdiplus::ImageAttributes clamp_attrs;
  // The wrap mode is needed with and without fading, so whichever attribute object is in use
  // receives it.
  if (!use_attrs) {
    clamp_attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    use_attrs = &clamp_attrs;
  } else {
    attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  }
  const UiRect& c = attr.corner;
  // With no corners the nine-part split would leave just the centre part, so the picture is
  // stretched in one call.
  if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
    DrawPart(graphics_, bmp, dst, src, use_attrs);
    return true;
  }
  // Nine parts: corners unstretched, edges stretched along one axis.
  const int sx[4] = {src.left, SaturatingAdd(src.left, c.left), SaturatingSub(src.right, c.right),
                     src.right};
  // Worked along one axis: a source of 0..30 with corners of 10 is cut at 0, 10, 20, 30, and a
  // target of 0..100 at 0, 10, 90, 100. The middle 10 pixels stretch to 80 while the corners stay
  // 10.
  const int sy[4] = {src.top, SaturatingAdd(src.top, c.top), SaturatingSub(src.bottom, c.bottom),
                     src.bottom};
  const int dx[4] = {dst.left, SaturatingAdd(dst.left, c.left), SaturatingSub(dst.right, c.right),
                     dst.right};
  const int dy[4] = {dst.top, SaturatingAdd(dst.top, c.top), SaturatingSub(dst.bottom, c.bottom),
                     dst.bottom};
  // A target of 0..15 with corners of 10 is cut at 0, 10, 5, 15: the middle runs backwards, counts
  // as empty and is skipped, and the two corners overlap.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      DrawPart(graphics_, bmp, UiRect(dx[col], dy[row], dx[col + 1], dy[row + 1]),
               UiRect(sx[col], sy[row], sx[col + 1], sy[row + 1]), use_attrs);
    }
  }
  return true;
}

void Render::DrawText(const UiRect& rc, const std::wstring& text, const std::wstring& font_id,
                      uint32_t argb, unsigned style) {
  if (text.empty() || argb == 0) return;
  Gdiplus::Font* font = GdiplusFontForId(font_id);
  // No font means GDI+ is not running or refused the font; the text is then left out.
  if (!font) return;
  Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
  Gdiplus::StringFormat format;
  SetupFormat(style, format);
  Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                        static_cast<Gdiplus::REAL>(rc.GetWidth()),
                        static_cast<Gdiplus::REAL>(rc.GetHeight()));
  graphics_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  graphics_->DrawString(text.c_str(), static_cast<INT>(text.size()), font, layout, &format, &brush);
}

std::wstring ResolveImagePath(const std::wstring& window_path, const std::wstring& file) {
  if (file.empty() || IsAbsolute(file)) return file;
  // The theme folder comes first, then the window's own: "cef\" and "img/a.png" give
  // "<theme>\cef\img\a.png". Empty and absolute names were returned unchanged above.
  std::wstring path = GlobalManager::GetResourcePath() + window_path + file;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// Goes through the picture cache, so asking for the size also loads the picture for later
// painting.
UiSize GetImageSize(const std::wstring& full_path) {
  Gdiplus::Bitmap* bmp = ImageForPath(full_path);
  if (!bmp) return {};
  return {static_cast<int>(bmp->GetWidth()), static_cast<int>(bmp->GetHeight())};
}

UiSize MeasureText(const std::wstring& text, const std::wstring& font_id, unsigned style,
                   int max_width) {
  if (text.empty()) return {};
  Gdiplus::Font* font = GdiplusFontForId(font_id);
  if (!font) return {};
  UiSize size;
  {
    // The graphics object is declared after the screen DC, so it is destroyed first, while the DC
    // is still held.
    platform::ScopedWindowDc dc(nullptr);
    Gdiplus::Graphics g(dc.get());
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    Gdiplus::StringFormat format;
    // Alignment only moves text within the layout rectangle, and an ellipsis would cut text to fit
    // it; neither belongs in the natural extent.
    SetupFormat(style & ~(kTextEndEllipsis | kTextCenter | kTextRight | kTextVCenter | kTextBottom),
                format);
    Gdiplus::RectF out;
    // Zero or a negative width means no limit, expressed as a layout far wider than ordinary text.
    Gdiplus::REAL width = max_width > 0 ? static_cast<Gdiplus::REAL>(max_width) : 100000.0f;
    g.MeasureString(text.c_str(), static_cast<INT>(text.size()), font,
                    Gdiplus::RectF(0, 0, width, 100000.0f), &format, &out);
    // Rounded up, so a width of 40.2 reserves 41 pixels and the last glyph still fits.
    size = {static_cast<int>(std::ceil(out.Width)), static_cast<int>(std::ceil(out.Height))};
  }
  return size;
}

}  // namespace ui
