// The windowed browser control: the engine's browser window is a child
// window over the control's rectangle and follows its position, visibility
// and focus.
#pragma once

#include "client/browser/browser_process/cef_control_base.h"
#include "kit/ui/window.h"

namespace comp {

class CefNativeControl : public CefControlBase, public ui::IUIMessageFilter {
 public:
  CefNativeControl() = default;
  ~CefNativeControl() override;

  void Init() override;
  void SetWindow(ui::Window* window, ui::Box* parent, bool init = true) override;
  void SetPos(ui::UiRect rc) override;
  void SetVisible(bool visible) override;
  void SetInternVisible(bool visible) override;
  void HandleEvent(ui::EventArgs& event) override;
  bool IsFocusable() const override { return true; }

  void UpdateWindowPos() override;

  // The host window's destruction lets the browser go while the host and the
  // engine's window still exist (the kit deletes controls only afterwards).
  LRESULT MessageHandler(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;

 private:
  void CreateBrowser();
  // The engine's window of the current browser, or null.
  cef_window_handle_t BrowserWindow() const;
  void ApplyVisibility();
};

}  // namespace comp
