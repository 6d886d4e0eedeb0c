/*
 * Owns a list of child controls and passes window attachment, initialization, position, visibility
 * and painting down to them. Layout runs through SetPos, which collects each child's settings, has
 * ArrangeChildren compute the rectangles and hands them to the children, so nested boxes lay
 * themselves out in turn. Sizes travel upwards through EstimateSize. The order of items_ matters:
 * layout and painting follow it, and hit testing walks it backwards.
 */
#include "kit/ui/box.h"

#include <algorithm>

#include "kit/core/layout.h"
#include "kit/ui/render.h"
#include "kit/ui/window.h"

namespace ui {

Box::~Box() { RemoveAll(); }

std::wstring Box::GetType() const {
  switch (kind_) {
    case LayoutKind::kHorizontal:
      return L"HBox";
    case LayoutKind::kVertical:
      return L"VBox";
    default:
      return L"Box";
  }
}

bool Box::Add(Control* control) {
  if (!control) return false;
  items_.push_back(control);
  // Initialization is requested only when this box has a window and is itself initialized;
  // otherwise the child gets it later, when Init walks the list.
  control->SetWindow(window_, this, window_ != nullptr && IsInited());
  control->SetInternVisible(IsVisible());
  ArrangeAncestor();
  return true;
}

bool Box::Remove(Control* control) {
  auto it = std::find(items_.begin(), items_.end(), control);
  if (it == items_.end()) return false;
  // The entry goes before the object, so items_ holds no dangling pointer while the child's
  // destructor runs.
  items_.erase(it);
  delete control;
  ArrangeAncestor();
  return true;
}

void Box::RemoveAll() {
  std::vector<Control*> items;
  // Swapped out first, so that items_ is already empty while the children are being destroyed.
  items.swap(items_);
  for (Control* c : items) delete c;
}

Control* Box::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

Control* Box::FindSubControl(const std::wstring& name) {
  if (GetName() == name) return this;
  for (Control* c : items_) {
    // A nested box checks its own name before its children, which makes the search depth-first in
    // child order.
    if (Box* b = dynamic_cast<Box*>(c)) {
      if (Control* found = b->FindSubControl(name)) return found;
    } else if (c->GetName() == name) {
      return c;
    }
  }
  return nullptr;
}

void Box::AttachBubbledEvent(EventType type, EventCallback callback) {
  if (callback) bubbled_[type].push_back(std::move(callback));
}

bool Box::FireBubbled(EventArgs& event) {
  auto it = bubbled_.find(event.type);
  if (it == bubbled_.end()) return true;
  // A handler may attach another handler or destroy this box. The loop therefore runs over a copy,
  // and the flag ends it before anything more is called. The result is false when a handler
  // returned false or the box is gone.
  base::WeakFlag alive = GetWeakFlag();
  std::vector<EventCallback> copy = it->second;
  for (EventCallback& cb : copy) {
    if (!cb(&event) || alive.expired()) return false;
  }
  return true;
}

void Box::SetWindow(Window* window, Box* parent, bool init) {
  // Both calls pass false for init, so that the window and parent pointers of the whole subtree
  // are set before the single Init below starts. A box without a parent is not initialized here.
  Control::SetWindow(window, parent, false);
  for (Control* c : items_) c->SetWindow(window, this, false);
  if (init && parent_) Init();
}

void Box::Init() {
  if (IsInited()) return;
  Control::Init();
  for (Control* c : items_) c->Init();
}

void Box::SetPos(UiRect rc) {
  Control::SetPos(rc);
  std::vector<LayoutItem> layout;
  layout.reserve(items_.size());
  for (Control* c : items_) {
    LayoutItem it;
    it.width = c->GetFixedWidth();
    it.height = c->GetFixedHeight();
    it.margin = c->GetMargin();
    it.min_width = c->GetMinWidth();
    it.max_width = c->GetMaxWidth();
    it.min_height = c->GetMinHeight();
    it.max_height = c->GetMaxHeight();
    it.visible = c->IsOwnVisible();
    // The estimate is requested only where an auto length will use it, since for a nested box it
    // can walk the whole subtree.
    if (it.visible && (it.width == kLengthAuto || it.height == kLengthAuto)) {
      it.natural = c->EstimateSize({rect_.GetWidth(), rect_.GetHeight()});
    }
    layout.push_back(it);
  }
  std::vector<UiRect> rects = ArrangeChildren(kind_, rect_, layout);
  for (size_t i = 0; i < items_.size(); ++i) {
    // Hidden children get no SetPos call; the empty rectangle computed for them is not used.
    if (layout[i].visible) items_[i]->SetPos(rects[i]);
  }
}

void Box::SetInternVisible(bool visible) {
  Control::SetInternVisible(visible);
  for (Control* c : items_) c->SetInternVisible(IsVisible());
}

void Box::SetVisible(bool visible) {
  Control::SetVisible(visible);
  for (Control* c : items_) c->SetInternVisible(IsVisible());
}

UiSize Box::EstimateSize(UiSize available) {
  UiSize size = Control::EstimateSize(available);
  // With both lengths given, the children have no influence and are not visited.
  if (GetFixedWidth() != kLengthAuto && GetFixedHeight() != kLengthAuto) return size;
  // An auto-sized box takes the extent of its visible children.
  std::vector<ExtentItem> children;
  for (Control* c : items_) {
    if (c->IsOwnVisible()) children.push_back({c->EstimateSize(available), c->GetMargin()});
  }
  const UiSize extent = ChildrenExtent(kind_, children);
  const int width = extent.cx, height = extent.cy;
  if (GetFixedWidth() == kLengthAuto) size.cx = width;
  if (GetFixedHeight() == kLengthAuto) size.cy = height;
  return size;
}

Control* Box::FindControlAt(UiPoint point) {
  if (!IsVisible() || !rect_.Contains(point)) return nullptr;
  // Later children lie on top.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // A child with the mouse disabled is skipped together with its subtree, so the point falls
    // through to siblings beneath it and at last to this box.
    if (!(*it)->IsMouseEnabled()) continue;
    if (Control* found = (*it)->FindControlAt(point)) return found;
  }
  return this;
}

void Box::Paint(Render& render, const UiRect& dirty) {
  if (!IsVisible()) return;
  Control::Paint(render, dirty);
  for (Control* c : items_) c->Paint(render, dirty);
}

}  // namespace ui
