// A minimal rich-text control: read-only multi-line text display with word
// wrapping. Enough for messages; no editing.
#pragma once

#include "kit/ui/label.h"

namespace ui {

class RichEdit : public Label {
 public:
  RichEdit();
  std::wstring GetType() const override;
  bool StopsCaptionDrag() const override { return true; }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
};

}  // namespace ui
