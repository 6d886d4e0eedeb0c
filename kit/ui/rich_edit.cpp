/*
 * A label preset to stretch both ways and wrap from the top left, whose own attribute code
 * switches between wrapped and single-line text and leaves other names to Label.
 */
#include "kit/ui/rich_edit.h"

#include "kit/core/align.h"
#include "kit/core/values.h"

namespace ui {

RichEdit::RichEdit() {
  SetFixedWidth(kLengthStretch);
  SetFixedHeight(kLengthStretch);
  SetTextStyle(kTextLeft | kTextTop | kTextWordBreak);
}

std::wstring RichEdit::GetType() const { return L"RichEdit"; }

void RichEdit::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"multiline") {
    unsigned style = GetTextStyle();
    // Either branch sets one flag and clears its opposite, so both are never on together
    // afterwards.
    SetTextStyle(ParseBool(value) ? (style | kTextWordBreak) & ~kTextSingleLine
                                  : (style | kTextSingleLine) & ~kTextWordBreak);
  } else if (name == L"readonly") {
    // Display only: the control never edits.
  } else {
    Label::SetAttribute(name, value);
  }
}

}  // namespace ui
