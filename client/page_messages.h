// The native function "ShowMessageBox" that the client's pages may call.
#pragma once

#include <windows.h>

#include "client/browser/common/cef_js_bridge.h"

namespace base {
class SupportWeakCallback;
}
namespace comp {
class CefControlBase;
}

namespace client {

// Registers "ShowMessageBox" for the page of `control` (again after each
// load: a page's registrations end with it), with toasts owned by `owner`;
// calls after `window` is gone do nothing.
void RegisterShowMessageBox(comp::CefControlBase* control, const base::SupportWeakCallback& window,
                            HWND owner);

// Shows the call's parameter text (UTF-8; invalid text shows empty) in a
// toast owned by `owner` and replies at once with success.
void ShowMessageBox(HWND owner, const std::string& params, const comp::NativeReplyFunction& reply);

// The reply text: 25 characters of JSON.
inline constexpr char kShowMessageBoxReply[] = "{ \"message\": \"Success.\" }";

}  // namespace client
