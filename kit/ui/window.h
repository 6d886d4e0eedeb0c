// A kit window: a Win32 window that holds a control tree, lays it out,
// paints it (layered windows with per-pixel alpha), routes mouse and focus to
// its controls and answers the system's hit test from its drag area and
// resize borders. One file per part: creation and placement (window.cpp),
// frame (window_frame.cpp), painting (window_paint.cpp), input
// (window_input.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/base/weak_callback.h"
#include "kit/core/description.h"
#include "kit/ui/box.h"
#include "kit/ui/ui_types.h"

namespace ui {

// Sees a window's messages before the kit handles them.
class IUIMessageFilter {
 public:
  virtual ~IUIMessageFilter() = default;
  virtual LRESULT MessageHandler(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) = 0;
};

class Window : public virtual base::SupportWeakCallback {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND GetHWND() const { return hwnd_; }

  // Creates the system window (class name from GetWindowClassName()). With
  // `layered`, WS_EX_LAYERED is added. Returns the handle, or nullptr when
  // the window failed or was destroyed before Create returned: then the
  // object is the caller's to delete. The object never deletes itself inside
  // Create; after a handle was returned, its window owns it.
  virtual HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style,
                      bool layered = true, const UiRect& rc = UiRect());
  // Posts WM_CLOSE with `ret` as wParam.
  void Close(UINT ret = IDOK);
  void CenterWindow();
  void ShowWindow(bool show = true, bool take_focus = true);
  void SetText(const std::wstring& text);

  virtual std::wstring GetWindowClassName() const = 0;

  // Control tree.
  Box* GetRoot() const { return root_; }
  Control* FindControl(const std::wstring& name) const;
  Control* FindControlAt(UiPoint point) const;
  Control* GetFocusControl() const { return focus_; }
  void SetFocusControl(Control* control);
  // Called by a control that goes away, so no pointer to it stays behind.
  void ForgetControl(Control* control);

  // Window properties from the description's "Window" element.
  void SetInitSize(int cx, int cy);
  UiSize GetInitSize() const { return init_size_; }
  void SetCaptionRect(UiRect rc) { caption_ = rc; }
  UiRect GetCaptionRect() const { return caption_; }
  void SetSizeBox(UiRect rc) { size_box_ = rc; }
  UiRect GetSizeBox() const { return size_box_; }
  void SetMinInfo(int cx, int cy) { min_info_ = {cx, cy}; }
  UiSize GetMinInfo() const { return min_info_; }
  void SetShadowAttached(bool attached) { shadow_attached_ = attached; }
  bool IsShadowAttached() const { return shadow_attached_; }
  bool IsLayered() const;
  // Applies one "Window" attribute (size, caption, sizebox, mininfo,
  // shadowattached, shadowimage, ...).
  void SetAttribute(const std::wstring& name, const std::wstring& value);

  // Resource folder of the window's description ("cef\"), pictures resolve
  // against it.
  void SetResourcePath(const std::wstring& path) { resource_path_ = path; }
  const std::wstring& GetResourcePath() const { return resource_path_; }

  void AddMessageFilter(IUIMessageFilter* filter);
  void RemoveMessageFilter(IUIMessageFilter* filter);

  // Repaint requests and re-layout (deferred to the next paint).
  void Invalidate(const UiRect& rc);
  void NeedUpdate() { needs_layout_ = true; }
  void Relayout();

  // Installs `root` as the root control (owned by the window).
  void AttachRoot(Box* root);

  // Colour value of a colour name: the window's own definitions first, then
  // the global ones; 0 when unknown.
  uint32_t GetColor(const std::wstring& name) const;
  void SetLocalDefinitions(const Definitions& defs) { local_ = defs; }
  const Definitions& GetLocalDefinitions() const { return local_; }

  // Repeating timer for a control; a second call replaces the first.
  void SetControlTimer(Control* control, int interval_ms, std::function<void()> tick);
  void KillControlTimer(Control* control);

  // The kit's own shadow: a band around the root control while the shadow
  // is attached, with the description's "shadowimage" drawn over it.
  UiRect ShadowInset() const;

 protected:
  // Every message of the window; the kit's handling lives here. Overrides
  // call the base version.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // After WM_NCDESTROY; the default does nothing.
  virtual void OnFinalMessage(HWND hwnd);
  // Inside Create, once the system window exists (companions are made here).
  virtual void OnCreated() {}
  // True from the start of Create until it returns.
  bool IsCreating() const { return creating_; }

  LRESULT CallDefault(UINT msg, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  int messages_in_progress_ = 0;
  bool final_message_due_ = false;
  bool RegisterWindowClass();
  LRESULT KitHandleMessage(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled);
  bool RunTimer(WPARAM id);
  // The parts' messages: true when answered with *result, false when the
  // default handling follows (a part may have acted on it all the same).
  bool FrameMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  bool PaintMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  bool InputMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  LRESULT HitTest(POINT screen_point) const;
  void FillMinMaxInfo(MINMAXINFO* mmi) const;
  void PaintAll();
  void RouteMouse(UINT msg, UiPoint point);
  void SetHot(Control* control, UiPoint point);

  Box* root_ = nullptr;
  Control* focus_ = nullptr;
  Control* hot_ = nullptr;
  Control* pushed_ = nullptr;
  std::vector<IUIMessageFilter*> filters_;
  UiSize init_size_;
  UiRect caption_;
  UiRect size_box_;
  UiSize min_info_;
  bool shadow_attached_ = true;
  bool needs_layout_ = true;
  bool mouse_tracking_ = false;
  bool layered_paint_pending_ = false;
  bool in_create_ = false;  // inside CreateWindowEx: a WS_MAXIMIZE is not applied yet
  bool creating_ = false;
  std::wstring shadow_image_;  // none unless the description names one
  UiRect shadow_band_;
  std::wstring resource_path_;
  Definitions local_;
  std::map<Control*, std::function<void()>> timers_;
};

}  // namespace ui
