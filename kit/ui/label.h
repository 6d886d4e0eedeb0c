// Text controls: Label (single text, alignment words, colour, font).
#pragma once

#include <string>

#include "kit/ui/control.h"

namespace ui {

class Label : public Control {
 public:
  Label();
  std::wstring GetType() const override;

  void SetText(const std::wstring& text);
  const std::wstring& GetText() const { return text_; }
  // Font identifier from the global file; empty means the default font.
  void SetFont(const std::wstring& font_id);
  const std::wstring& GetFont() const { return font_id_; }
  void SetTextColor(const std::wstring& color_name);
  const std::wstring& GetTextColor() const { return text_color_; }
  void SetDisabledTextColor(const std::wstring& color_name) { disabled_text_color_ = color_name; }
  // Text style flags (kit/core/align.h).
  void SetTextStyle(unsigned style);
  unsigned GetTextStyle() const { return text_style_; }
  void SetTextPadding(UiRect padding) { text_padding_ = padding; }

  UiSize EstimateSize(UiSize available) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  void PaintText(Render& render) override;

  std::wstring text_;
  std::wstring font_id_;
  std::wstring text_color_;
  std::wstring disabled_text_color_;
  unsigned text_style_;
  UiRect text_padding_;
};

}  // namespace ui
