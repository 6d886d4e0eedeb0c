// Containers: Box (children over each other), HBox (left to right) and VBox
// (top to bottom). A box owns its children.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/ui/control.h"

namespace ui {

enum class LayoutKind { kFloat, kHorizontal, kVertical };

class Box : public Control {
 public:
  explicit Box(LayoutKind kind = LayoutKind::kFloat) : kind_(kind) {}
  ~Box() override;

  std::wstring GetType() const override;
  LayoutKind GetLayoutKind() const { return kind_; }

  // Takes ownership; false (and the caller keeps it) for nullptr.
  virtual bool Add(Control* control);
  // Destroys the child; false when it is not a child.
  virtual bool Remove(Control* control);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(items_.size()); }
  Control* GetItemAt(int index) const;

  // The first control named `name` in this subtree (this box included).
  Control* FindSubControl(const std::wstring& name);

  // Handlers for events raised by any control of this subtree (after the
  // control's own handlers), e.g. every button's click on the root box.
  void AttachBubbledEvent(EventType type, EventCallback callback);
  bool FireBubbled(EventArgs& event);

  void SetWindow(Window* window, Box* parent, bool init = true) override;
  void Init() override;
  void SetPos(UiRect rc) override;
  void SetInternVisible(bool visible) override;
  void SetVisible(bool visible) override;
  UiSize EstimateSize(UiSize available) override;
  Control* FindControlAt(UiPoint point) override;
  void Paint(Render& render, const UiRect& dirty) override;

 private:
  LayoutKind kind_;
  std::vector<Control*> items_;
  std::map<EventType, std::vector<EventCallback>> bubbled_;
};

class HBox : public Box {
 public:
  HBox() : Box(LayoutKind::kHorizontal) {}
};

class VBox : public Box {
 public:
  VBox() : Box(LayoutKind::kVertical) {}
};

}  // namespace ui
