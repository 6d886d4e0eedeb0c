// A described window with a shadow companion ("ShadowWindow", from
// shadow/shadow.xml): a disabled, mouse-transparent tool window that lies
// directly behind it, 14 pixels larger on every side, shown, hidden and
// closed with it. The window itself is never layered.
#pragma once

#include "kit/ui/window_impl_base.h"

namespace comp {

class ShadowWindow;

class ShadowWndBase : public ui::WindowImplBase {
 public:
  ShadowWndBase();
  ~ShadowWndBase() override;

  HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD ex_style, bool layered = false,
              const ui::UiRect& rc = ui::UiRect()) override;

  // The companion's handle, nullptr when it could not be created.
  HWND GetShadowHWND() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void OnCreated() override;

 private:
  ShadowWindow* shadow_ = nullptr;
};

}  // namespace comp
