/*
 * Mouse events drive a small state machine: HandleEvent picks a state, SetState stores it and
 * either starts a fade or jumps to the final opacity, and PaintStatusImage reads both at the next
 * repaint. While a fade runs, a window timer calls StepFade until the opacity reaches one end.
 * Both picture arrays are indexed by the numeric value of the state, so the enum order and the
 * array length of 4 belong together.
 */
#include "kit/ui/button.h"

#include "kit/core/align.h"
#include "kit/core/values.h"
#include "kit/ui/render.h"
#include "kit/ui/window.h"

namespace ui {
namespace {

// 5 * 51 is exactly 255, so a full fade takes about 5 * 25 = 125 ms.
constexpr int kFadeStep = 51;  // five steps from transparent to opaque
constexpr int kFadeIntervalMs = 25;

int Index(ControlState s) { return static_cast<int>(s); }

}  // namespace

Button::Button() { SetTextStyle(kButtonDefaultStyle); }

Button::~Button() {
  // Has to happen here, while window_ is still set and before the base destructor makes the window
  // forget the control.
  if (window_) window_->KillControlTimer(this);
}

std::wstring Button::GetType() const { return L"Button"; }

void Button::SetStateImage(ControlState state, const std::wstring& image) {
  images_[Index(state)] = image;
  Invalidate();
}

void Button::SetForeStateImage(ControlState state, const std::wstring& image) {
  fore_images_[Index(state)] = image;
  Invalidate();
}

std::wstring Button::GetStateImage(ControlState state) const { return images_[Index(state)]; }

void Button::SetEnabled(bool enabled) {
  Label::SetEnabled(enabled);
  SetState(enabled ? ControlState::kNormal : ControlState::kDisabled);
}

void Button::SetState(ControlState state) {
  // Repeated events for the same state must not restart a running fade.
  if (state_ == state) return;
  ControlState old = state_;
  state_ = state;
  bool hot_now = state == ControlState::kHot;
  bool hot_before = old == ControlState::kHot;
  // Only crossing the hot border fades, and only with a window, which owns the timer. Any other
  // change sets the end value at once. If a timer is still running then, as on normal to pushed
  // during a fade-out, its next tick goes from 0 to -51, is clamped to 0 and ends the fade.
  if (fade_hot_ && window_ && hot_now != hot_before) {
    fading_ = true;
    window_->SetControlTimer(this, kFadeIntervalMs, ToWeakCallback([this] { StepFade(); }));
  } else {
    hot_alpha_ = hot_now ? 255 : 0;
  }
  Invalidate();
}

void Button::StepFade() {
  bool in = state_ == ControlState::kHot;
  // The direction is read from the state on each tick, so leaving at 153 fades back through 102
  // and 51 to 0 without a jump.
  hot_alpha_ += in ? kFadeStep : -kFadeStep;
  if (hot_alpha_ >= 255 || hot_alpha_ <= 0) {
    hot_alpha_ = hot_alpha_ >= 255 ? 255 : 0;
    fading_ = false;
    if (window_) window_->KillControlTimer(this);
  }
  Invalidate();
}

void Button::HandleEvent(EventArgs& event) {
  if (!IsEnabled()) return;
  switch (event.type) {
    case kEventMouseEnter:
      SetState(ControlState::kHot);
      break;
    case kEventMouseLeave:
      SetState(ControlState::kNormal);
      break;
    case kEventMouseButtonDown:
      SetState(ControlState::kPushed);
      break;
    case kEventMouseButtonUp: {
      bool inside = rect_.Contains(event.mouse);
      // The state is settled before the click fires, because no member may be touched once a
      // handler has deleted the button.
      SetState(inside ? ControlState::kHot : ControlState::kNormal);
      if (inside) {
        EventArgs click;
        click.type = kEventClick;
        click.sender = this;
        click.mouse = event.mouse;
        FireEvent(click);  // may destroy this button
      }
      // Returns instead of breaking: Label::HandleEvent below would otherwise run on a button that
      // may no longer exist.
      return;
    }
    default:
      break;
  }
  Label::HandleEvent(event);
}

void Button::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"normalimage") {
    SetStateImage(ControlState::kNormal, value);
  } else if (name == L"hotimage") {
    SetStateImage(ControlState::kHot, value);
  } else if (name == L"pushedimage") {
    SetStateImage(ControlState::kPushed, value);
  } else if (name == L"disabledimage") {
    SetStateImage(ControlState::kDisabled, value);
  } else if (name == L"forenormalimage") {
    SetForeStateImage(ControlState::kNormal, value);
  } else if (name == L"forehotimage") {
    SetForeStateImage(ControlState::kHot, value);
  } else if (name == L"forepushedimage") {
    SetForeStateImage(ControlState::kPushed, value);
  } else if (name == L"foredisabledimage") {
    SetForeStateImage(ControlState::kDisabled, value);
  } else if (name == L"fadehot") {
    SetFadeHot(ParseBool(value));
  } else {
    Label::SetAttribute(name, value);
  }
}

std::wstring Button::AutoSizeImage() const {
  if (!GetBkImage().empty()) return GetBkImage();
  // Enum order decides: the normal picture first, then hot, pushed and disabled. Foreground
  // pictures do not count towards the size.
  for (const std::wstring& image : images_) {
    if (!image.empty()) return image;
  }
  return std::wstring();
}

void Button::PaintStatusImage(Render& render) {
  const std::wstring* layers[2] = {images_, fore_images_};
  // The foreground set is drawn second and lies on top. DrawImage returns false for an empty name
  // or a picture that cannot be loaded, and that result selects the fallback.
  for (const std::wstring* set : layers) {
    const std::wstring& normal = set[Index(ControlState::kNormal)];
    const std::wstring& hot = set[Index(ControlState::kHot)];
    const std::wstring& pushed = set[Index(ControlState::kPushed)];
    const std::wstring& disabled = set[Index(ControlState::kDisabled)];
    switch (state_) {
      case ControlState::kDisabled:
        if (!render.DrawImage(rect_, disabled)) render.DrawImage(rect_, normal);
        break;
      case ControlState::kPushed:
        // Falls back to the hot picture, drawn fully opaque, then normal.
        if (!render.DrawImage(rect_, pushed) && !render.DrawImage(rect_, hot)) {
          render.DrawImage(rect_, normal);
        }
        break;
      default:
        // The normal picture stays underneath while the hot one is blended over it; at hot_alpha_
        // 102 the hot picture has 40 percent opacity.
        if (fade_hot_ && (fading_ || state_ == ControlState::kHot)) {
          render.DrawImage(rect_, normal);
          if (hot_alpha_ > 0) render.DrawImage(rect_, hot, hot_alpha_);
        } else if (state_ == ControlState::kHot) {
          if (!render.DrawImage(rect_, hot)) render.DrawImage(rect_, normal);
        } else {
          render.DrawImage(rect_, normal);
        }
        break;
    }
  }
}

}  // namespace ui
