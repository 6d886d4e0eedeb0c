/*
 * Adds one text to the base control and brings it into both sizing and painting. EstimateSize
 * combines the measured text with the picture size from Control, and PaintText later draws the
 * same text with the same font and style inside the padding. Setters only store and request a
 * repaint; SetText also asks for a new layout when the size depends on the text.
 */
#include "kit/ui/label.h"

#include <algorithm>

#include "kit/core/align.h"
#include "kit/core/values.h"
#include "kit/ui/render.h"
#include "kit/ui/window.h"

namespace ui {

Label::Label() : text_style_(kLabelDefaultStyle) {
  // Replaces Control's stretch default, so a label takes the size of its content unless told
  // otherwise.
  SetFixedWidth(kLengthAuto);
  SetFixedHeight(kLengthAuto);
}

std::wstring Label::GetType() const { return L"Label"; }

void Label::SetText(const std::wstring& text) {
  if (text == text_) return;
  text_ = text;
  Invalidate();
  // A label with both lengths fixed, say 80 by 20, cannot change size through its text, so the
  // repaint is enough.
  if (GetFixedWidth() == kLengthAuto || GetFixedHeight() == kLengthAuto) ArrangeAncestor();
}

void Label::SetFont(const std::wstring& font_id) {
  font_id_ = font_id;
  Invalidate();
}

void Label::SetTextColor(const std::wstring& color_name) {
  text_color_ = color_name;
  Invalidate();
}

void Label::SetTextStyle(unsigned style) {
  text_style_ = style;
  Invalidate();
}

UiSize Label::EstimateSize(UiSize available) {
  UiSize size = Control::EstimateSize(available);
  // Only a width in pixels limits the line, so wrapping text can grow in height. Stretch and
  // "auto" are negative and become 0, which MeasureText takes as no limit.
  int max_width = GetFixedWidth() >= 0 ? GetFixedWidth() : 0;
  UiSize text = MeasureText(text_, font_id_, text_style_, max_width);
  // Saturating sums stop at the int limit, where plain ones could overflow with huge padding
  // values.
  text.cx = SaturatingAdd(SaturatingAdd(text.cx, text_padding_.left), text_padding_.right);
  text.cy = SaturatingAdd(SaturatingAdd(text.cy, text_padding_.top), text_padding_.bottom);
  // Pictures decide when they carry a source part; otherwise the larger wins.
  std::wstring image = AutoSizeImage();
  bool source_sized = !image.empty() && ParseImageString(image).has_source;
  // Each axis is decided separately: a picture result of 24x24 and a text of 60x15 with 4 pixels
  // of padding left and right give 68x24.
  if (GetFixedWidth() == kLengthAuto && !source_sized) size.cx = std::max(size.cx, text.cx);
  if (GetFixedHeight() == kLengthAuto && !source_sized) size.cy = std::max(size.cy, text.cy);
  return size;
}

void Label::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"text") {
    SetText(value);
  } else if (name == L"font") {
    SetFont(value);
  } else if (name == L"align") {
    // The current style goes in, so a Button builds on the style its constructor set.
    SetTextStyle(ApplyAlign(text_style_, value));
  } else if (name == L"normaltextcolor" || name == L"textcolor") {
    SetTextColor(value);
  } else if (name == L"disabledtextcolor") {
    SetDisabledTextColor(value);
  } else if (name == L"textpadding") {
    SetTextPadding(ParseRect(value));
  } else {
    Control::SetAttribute(name, value);
  }
}

void Label::PaintText(Render& render) {
  if (text_.empty() || !window_) return;
  std::wstring color = IsEnabled() ? text_color_ : disabled_text_color_;
  // An empty disabled colour falls back to the disabled default and not to the label's own normal
  // colour.
  if (color.empty()) color = IsEnabled() ? L"textdefaultcolor" : L"textdefaultdisablecolor";
  UiRect rc(SaturatingAdd(rect_.left, text_padding_.left),
            SaturatingAdd(rect_.top, text_padding_.top),
            SaturatingSub(rect_.right, text_padding_.right),
            SaturatingSub(rect_.bottom, text_padding_.bottom));
  render.DrawText(rc, text_, font_id_, window_->GetColor(color), text_style_);
}

}  // namespace ui
