// The kit's base control: a rectangle in a window with name, size rules,
// margin, background colour and picture, visibility, focus and events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/base/weak_callback.h"
#include "kit/ui/event.h"
#include "kit/ui/ui_types.h"

namespace ui {

class Box;
class Render;
class Window;

class Control : public virtual base::SupportWeakCallback {
 public:
  Control();
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Element name of the control's kind ("Control", "Label", ...).
  virtual std::wstring GetType() const;

  const std::wstring& GetName() const { return name_; }
  void SetName(const std::wstring& name) { name_ = name; }

  // Attachment: the window and parent box that hold the control. With `init`
  // and a parent the control is initialised (once).
  virtual void SetWindow(Window* window, Box* parent, bool init = true);
  Window* GetWindow() const { return window_; }
  Box* GetParent() const { return parent_; }

  // Init() runs DoInit() once; overrides call Control::Init() last.
  virtual void Init();
  virtual void DoInit() {}
  bool IsInited() const { return inited_; }

  // Position in the window's client coordinates.
  virtual void SetPos(UiRect rc);
  virtual UiRect GetPos() const { return rect_; }

  // The control's own visibility, and the one inherited from its parents.
  virtual void SetVisible(bool visible);
  virtual void SetInternVisible(bool visible);
  bool IsVisible() const { return visible_ && intern_visible_; }
  bool IsOwnVisible() const { return visible_; }

  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

  // kLengthStretch, kLengthAuto or pixels (>= 0). A change re-lays out.
  void SetFixedWidth(int width);
  void SetFixedHeight(int height);
  int GetFixedWidth() const { return fixed_width_; }
  int GetFixedHeight() const { return fixed_height_; }
  void SetMinWidth(int v) { min_width_ = v; }
  void SetMaxWidth(int v) { max_width_ = v; }
  void SetMinHeight(int v) { min_height_ = v; }
  void SetMaxHeight(int v) { max_height_ = v; }
  int GetMinWidth() const { return min_width_; }
  int GetMaxWidth() const { return max_width_; }
  int GetMinHeight() const { return min_height_; }
  int GetMaxHeight() const { return max_height_; }

  void SetMargin(UiRect margin);
  UiRect GetMargin() const { return margin_; }

  // Colour name from the global colour table; unknown names paint nothing.
  void SetBkColor(const std::wstring& color_name);
  const std::wstring& GetBkColor() const { return bk_color_; }
  // Image string (see the description format).
  void SetBkImage(const std::wstring& image);
  const std::wstring& GetBkImage() const { return bk_image_; }

  // Natural size for "auto" lengths; `available` is the space offered.
  virtual UiSize EstimateSize(UiSize available);

  // One attribute of the description format; unknown names are ignored.
  virtual void SetAttribute(const std::wstring& name, const std::wstring& value);

  // Focus within the window.
  void SetFocus();
  bool IsFocused() const;
  // Whether the control takes the focus and mouse input.
  virtual bool IsFocusable() const { return false; }
  // True for a control the mouse works in (a button, text): a window's
  // caption area is never dragged by it.
  virtual bool StopsCaptionDrag() const { return false; }
  void SetMouseEnabled(bool enabled) { mouse_enabled_ = enabled; }
  bool IsMouseEnabled() const { return mouse_enabled_; }

  // Events: handlers run in attachment order; see EventCallback.
  void AttachEvent(EventType type, EventCallback callback);
  void AttachClick(EventCallback callback) { AttachEvent(kEventClick, std::move(callback)); }
  // Delivers an event to this control (the window calls it).
  virtual void HandleEvent(EventArgs& event);
  // Runs this control's handlers for `event`, then bubbles it up to the
  // parents' bubbled handlers. False when a handler stopped it.
  bool FireEvent(EventArgs& event);

  // Repaint of the control's rectangle; re-layout of the parent's children.
  void Invalidate();
  void ArrangeAncestor();

  // The control under `point` (client coordinates), this or a child; nullptr
  // when outside or invisible.
  virtual Control* FindControlAt(UiPoint point);

  virtual void Paint(Render& render, const UiRect& dirty);

 protected:
  virtual void PaintBkColor(Render& render);
  virtual void PaintBkImage(Render& render);
  virtual void PaintStatusImage(Render& render) { (void)render; }
  virtual void PaintText(Render& render) { (void)render; }
  // The image whose size stands for "auto" lengths.
  virtual std::wstring AutoSizeImage() const { return bk_image_; }

  const std::vector<EventCallback>* Handlers(EventType type) const;

  Window* window_ = nullptr;
  Box* parent_ = nullptr;
  UiRect rect_;

 private:
  std::wstring name_;
  bool inited_ = false;
  bool visible_ = true;
  bool intern_visible_ = true;
  bool enabled_ = true;
  bool mouse_enabled_ = true;
  int fixed_width_ = kLengthStretch;
  int fixed_height_ = kLengthStretch;
  int min_width_ = 0;
  int max_width_ = 9999999;
  int min_height_ = 0;
  int max_height_ = 9999999;
  UiRect margin_;
  std::wstring bk_color_;
  std::wstring bk_image_;
  std::map<EventType, std::vector<EventCallback>> handlers_;
};

}  // namespace ui
