/*
 * Turns a message's UTF-8 name into an enum value by exact, case-sensitive comparison with the
 * kName constants, one function for each direction.
 */
#include "client/browser/common/bridge_messages.h"

namespace comp {

BrowserMessage ClassifyBrowserMessage(std::string_view utf8_name) {
  if (utf8_name == bridge::FocusedNodeChanged::kName) return BrowserMessage::kFocusedNodeChanged;
  if (utf8_name == bridge::CallCppFunction::kName) return BrowserMessage::kCallCppFunction;
  if (utf8_name == bridge::ExecuteCppCallback::kName) return BrowserMessage::kExecuteCppCallback;
  return BrowserMessage::kUnknown;
}

// A name of the other direction, such as "CallCppFunction", falls through to kUnknown here.
RenderMessage ClassifyRenderMessage(std::string_view utf8_name) {
  if (utf8_name == bridge::ExecuteJsCallback::kName) return RenderMessage::kExecuteJsCallback;
  if (utf8_name == bridge::CallJsFunction::kName) return RenderMessage::kCallJsFunction;
  if (utf8_name == bridge::SetAudioMuted::kName) return RenderMessage::kSetAudioMuted;
  return RenderMessage::kUnknown;
}

}  // namespace comp
