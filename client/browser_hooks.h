// Hooks both browser windows share: the control factory and the hand-off of
// popups to the system browser (the game address goes to the start window
// through window_messages.h).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace ui {
class Control;
}
namespace comp {
class CefControlBase;
}

namespace client {

// The browser control for the element "CefControl" (window mode in this
// client), nullptr for every other element.
ui::Control* CreateBrowserControl(const std::wstring& class_name);

// The engine's context menu in `control` keeps only the editing commands of
// a field, the copy of a selection and the client's own items; a command it
// no longer shows (an accelerator) does nothing.
void LimitEngineMenu(comp::CefControlBase* control);

// Opens `address` in the system's browser when it is an absolute http: or
// https: address; anything else stays inside the client. Any thread; the
// shell runs in a helper process (system_browser_handoff.h).
void OpenInSystemBrowser(const std::wstring& address);

}  // namespace client
