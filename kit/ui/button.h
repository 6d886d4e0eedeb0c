// A clickable text control with pictures per state (normal, mouse-over,
// pressed, disabled) in two layers, and an optional fade of the hot picture.
#pragma once

#include <string>

#include "kit/ui/label.h"

namespace ui {

enum class ControlState { kNormal, kHot, kPushed, kDisabled };

class Button : public Label {
 public:
  Button();
  ~Button() override;
  std::wstring GetType() const override;

  void SetStateImage(ControlState state, const std::wstring& image);
  void SetForeStateImage(ControlState state, const std::wstring& image);
  std::wstring GetStateImage(ControlState state) const;
  void SetFadeHot(bool fade) { fade_hot_ = fade; }
  ControlState GetState() const { return state_; }
  // Opacity (0..255) of the hot picture while it fades in or out.
  int GetHotAlpha() const { return hot_alpha_; }

  bool IsFocusable() const override { return true; }
  bool StopsCaptionDrag() const override { return true; }
  void SetEnabled(bool enabled) override;
  void HandleEvent(EventArgs& event) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;

 protected:
  void PaintStatusImage(Render& render) override;
  std::wstring AutoSizeImage() const override;

 private:
  void SetState(ControlState state);
  void StepFade();

  ControlState state_ = ControlState::kNormal;
  std::wstring images_[4];
  std::wstring fore_images_[4];
  bool fade_hot_ = false;
  int hot_alpha_ = 0;
  bool fading_ = false;
};

}  // namespace ui
