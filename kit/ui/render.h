// Painting of controls with GDI+ into the window's 32-bit buffer (alpha
// kept, so layered windows blend per pixel).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "kit/core/image_string.h"
#include "kit/ui/ui_types.h"

namespace Gdiplus {
class Graphics;
}

namespace ui {

class Render {
 public:
  // `resource_path`: folder that relative picture paths resolve against.
  Render(Gdiplus::Graphics* graphics, std::wstring resource_path);

  void FillRect(const UiRect& rc, uint32_t argb);
  // Draws a picture given as image string over `control_rc` (or its "dest"
  // part), with `alpha` (0..255) on top of the string's own fade. False when
  // the picture could not be loaded.
  bool DrawImage(const UiRect& control_rc, const std::wstring& image, int alpha = 255);
  void DrawText(const UiRect& rc, const std::wstring& text, const std::wstring& font_id,
                uint32_t argb, unsigned style);

  const std::wstring& ResourcePath() const { return resource_path_; }

 private:
  Gdiplus::Graphics* graphics_;
  std::wstring resource_path_;
};

// Full path of a picture named in a description of a window whose resource
// folder is `window_path` ("cef\").
std::wstring ResolveImagePath(const std::wstring& window_path, const std::wstring& file);
// Size of a picture file in pixels, 0x0 when it cannot be loaded.
UiSize GetImageSize(const std::wstring& full_path);
// Extent of `text` in the font (one line unless `style` allows breaks).
UiSize MeasureText(const std::wstring& text, const std::wstring& font_id, unsigned style,
                   int max_width);

}  // namespace ui
