/*
 * Holds the state that controls share and turns changes to it into requests to the window:
 * Invalidate for a repaint, ArrangeAncestor for a new layout. Without a window these requests do
 * nothing, so a control can be configured before SetWindow attaches it. Layout asks EstimateSize
 * and answers through SetPos, after which Paint draws the layers from back to front. Events raised
 * with FireEvent run the control's own handlers first and then climb the chain of parent boxes.
 */
#include "kit/ui/control.h"

#include "kit/core/image_string.h"
#include "kit/core/layout.h"
#include "kit/core/values.h"
#include "kit/ui/box.h"
#include "kit/ui/render.h"
#include "kit/ui/window.h"

namespace ui {

Control::Control() = default;

Control::~Control() {
  // Derived parts are already destroyed here, so a virtual call on this pointer would reach only
  // Control's versions.
  if (window_) window_->ForgetControl(this);
}

std::wstring Control::GetType() const { return L"Control"; }

void Control::SetWindow(Window* window, Box* parent, bool init) {
  window_ = window;
  parent_ = parent;
  // A control without a parent is not initialised here, whatever `init` says; Init() has to be
  // called for it separately.
  if (init && parent_) Init();
}

void Control::Init() {
  if (inited_) return;
  // Set before DoInit(), so a nested Init() call from there returns at once.
  inited_ = true;
  DoInit();
}

void Control::SetPos(UiRect rc) {
  // An inverted rectangle collapses to zero size at its left or top edge: left 50 and right 20
  // become 50 and 50.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc == rect_) return;
  // Invalidated twice, first for the area being left and then for the new one; without the first
  // call the old picture would stay on screen.
  Invalidate();
  rect_ = rc;
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  bool was = IsVisible();
  visible_ = visible;
  // Focus is given up only when the effective visibility changes; a control already hidden by its
  // parents has lost it in SetInternVisible.
  if (was != IsVisible() && window_ && !IsVisible() && window_->GetFocusControl() == this) {
    window_->SetFocusControl(nullptr);
  }
  // Does nothing when hiding, since Invalidate skips invisible controls. The wide repaint in
  // ArrangeAncestor clears the vacated area instead.
  Invalidate();
  ArrangeAncestor();
}

void Control::SetInternVisible(bool visible) {
  intern_visible_ = visible;
  if (!visible && window_ && window_->GetFocusControl() == this) window_->SetFocusControl(nullptr);
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

void Control::SetFixedWidth(int width) {
  // The two special lengths pass through; other negative values become 0.
  if (width < 0 && width != kLengthStretch && width != kLengthAuto) width = 0;
  if (fixed_width_ == width) return;
  fixed_width_ = width;
  ArrangeAncestor();
}

void Control::SetFixedHeight(int height) {
  if (height < 0 && height != kLengthStretch && height != kLengthAuto) height = 0;
  if (fixed_height_ == height) return;
  fixed_height_ = height;
  ArrangeAncestor();
}

void Control::SetMargin(UiRect margin) {
  if (margin == margin_) return;
  margin_ = margin;
  ArrangeAncestor();
}

void Control::SetBkColor(const std::wstring& color_name) {
  bk_color_ = color_name;
  Invalidate();
}

void Control::SetBkImage(const std::wstring& image) {
  bk_image_ = image;
  Invalidate();
}

UiSize Control::EstimateSize(UiSize available) {
  (void)available;
  AutoSizeInput in;
  std::wstring image = AutoSizeImage();
  // Starts from the fixed lengths and replaces only an "auto" axis. With width 100 and height
  // "auto", cx stays 100 and cy comes from the picture. A stretch length is returned as it is, for
  // the layout to resolve.
  UiSize size{fixed_width_, fixed_height_};
  // The window supplies the folder for relative picture names, so before attachment an "auto"
  // length ends up as 0 below.
  if (!image.empty() && window_) {
    ImageAttribute attr = ParseImageString(image);
    in.has_picture = true;
    in.has_source = attr.has_source;
    in.source = attr.source;
    in.picture_size = GetImageSize(ResolveImagePath(window_->GetResourcePath(), attr.file));
    UiSize natural = NaturalSize(in);
    if (size.cx == kLengthAuto) size.cx = natural.cx;
    if (size.cy == kLengthAuto) size.cy = natural.cy;
  }
  if (size.cx == kLengthAuto) size.cx = 0;
  if (size.cy == kLengthAuto) size.cy = 0;
  return size;
}

void Control::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"name") {
    SetName(value);
  } else if (name == L"width") {
    SetFixedWidth(ParseLength(value));
  } else if (name == L"height") {
    SetFixedHeight(ParseLength(value));
  } else if (name == L"minwidth") {
    SetMinWidth(ParseInt(value));
  } else if (name == L"maxwidth") {
    SetMaxWidth(ParseInt(value));
  } else if (name == L"minheight") {
    SetMinHeight(ParseInt(value));
  } else if (name == L"maxheight") {
    SetMaxHeight(ParseInt(value));
  } else if (name == L"margin") {
    SetMargin(ParseRect(value));
  } else if (name == L"bkcolor") {
    SetBkColor(value);
  } else if (name == L"bkimage") {
    SetBkImage(value);
  } else if (name == L"visible") {
    SetVisible(ParseBool(value));
  } else if (name == L"enabled") {
    SetEnabled(ParseBool(value));
  } else if (name == L"mouse") {
    SetMouseEnabled(ParseBool(value));
  }
}

void Control::SetFocus() {
  if (window_) window_->SetFocusControl(this);
}

bool Control::IsFocused() const { return window_ && window_->GetFocusControl() == this; }

void Control::AttachEvent(EventType type, EventCallback callback) {
  // An empty callback is dropped because calling an empty std::function in FireEvent would throw.
  if (callback) handlers_[type].push_back(std::move(callback));
}

const std::vector<EventCallback>* Control::Handlers(EventType type) const {
  auto it = handlers_.find(type);
  return it == handlers_.end() ? nullptr : &it->second;
}

void Control::HandleEvent(EventArgs& event) { (void)event; }

bool Control::FireEvent(EventArgs& event) {
  // A sender set by the caller is kept, as Button does for its click.
  if (!event.sender) event.sender = this;
  // Handlers may destroy this control (a click that closes the window): keep
  // a liveness token and copies of the lists.
  base::WeakFlag alive = GetWeakFlag();
  if (const std::vector<EventCallback>* list = Handlers(event.type)) {
    // Iterates over a copy, since a handler that attaches another one may make the original vector
    // reallocate.
    std::vector<EventCallback> copy = *list;
    for (EventCallback& cb : copy) {
      if (!cb(&event)) return false;
      if (alive.expired()) return false;
    }
  }
  // parent_ is read only after the liveness checks above. The loop itself no longer uses this
  // control, so it needs a token only for the parent whose handlers are running; GetParent() on a
  // destroyed box would read freed memory.
  for (Box* p = parent_; p;) {
    base::WeakFlag parent_alive = p->GetWeakFlag();
    if (!p->FireBubbled(event) || parent_alive.expired()) return false;
    p = p->GetParent();
  }
  return true;
}

void Control::Invalidate() {
  if (window_ && IsVisible()) window_->Invalidate(rect_);
}

void Control::ArrangeAncestor() {
  if (!window_) return;
  window_->NeedUpdate();
  // A new layout can move siblings too, so the repaint covers a huge rectangle and not just this
  // control's own.
  window_->Invalidate(UiRect(0, 0, 100000, 100000));
}

Control* Control::FindControlAt(UiPoint point) {
  if (!IsVisible() || !rect_.Contains(point)) return nullptr;
  return this;
}

void Control::Paint(Render& render, const UiRect& dirty) {
  (void)dirty;
  if (!IsVisible() || rect_.IsEmpty()) return;
  // Later layers cover earlier ones: colour, background picture, state picture, text.
  PaintBkColor(render);
  PaintBkImage(render);
  PaintStatusImage(render);
  PaintText(render);
}

void Control::PaintBkColor(Render& render) {
  if (bk_color_.empty() || !window_) return;
  render.FillRect(rect_, window_->GetColor(bk_color_));
}

void Control::PaintBkImage(Render& render) {
  if (!bk_image_.empty()) render.DrawImage(rect_, bk_image_);
}

}  // namespace ui
