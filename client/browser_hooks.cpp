#include "client/browser_hooks.h"

#include <memory>

#include "client/browser/browser_process/cef_control_base.h"
#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/browser_process/cef_native_control.h"
#include "client/browser/browser_process/engine_menu.h"
#include "client/system_browser_handoff.h"

namespace client {

ui::Control* CreateBrowserControl(const std::wstring& class_name) {
  if (class_name != L"CefControl") return nullptr;
  // The off-screen variant belongs to a mode this client never enables.
  if (comp::CefManager::GetInstance()->IsOffScreenRendering()) return nullptr;
  return new comp::CefNativeControl();
}

void LimitEngineMenu(comp::CefControlBase* control) {
  // Engine threads; no window state is read.
  control->SetBeforeContextMenuCallback(&comp::TrimEngineMenu);
  control->SetContextMenuCommandCallback(
      [](cef_context_menu_params_t* params, int command_id, cef_event_flags_t) {
        return !comp::IsEngineMenuCommandAllowed(params, command_id);
      });
}

void OpenInSystemBrowser(const std::wstring& address) {
  // Nothing to tell the page about the result.
  StartSystemBrowserHandOff(address);
}

}  // namespace client
