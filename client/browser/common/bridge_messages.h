// The process messages between the halves of the page-native bridge: each
// message's name and the slots of its arguments, read by the side that sends
// it and by the side that classifies and reads it.
#pragma once

#include <string_view>

namespace comp::bridge {

// ---- Render process to browser process ----

// A page's native `call`.
struct CallCppFunction {
  static constexpr std::string_view kName = "CallCppFunction";
  enum Slot : int { kFunctionName, kParams, kPageCallbackId };
};
// The result of a page function the browser side called.
struct ExecuteCppCallback {
  static constexpr std::string_view kName = "ExecuteCppCallback";
  enum Slot : int { kResultJson, kNativeCallbackId };
};
// The focused node's editability, sent on change.
struct FocusedNodeChanged {
  static constexpr std::string_view kName = "FocusedNodeChanged";
  enum Slot : int { kEditable };
};

// ---- Browser process to render process ----

// The answer of a native function to a page's `call`.
struct ExecuteJsCallback {
  static constexpr std::string_view kName = "ExecuteJsCallback";
  enum Slot : int { kPageCallbackId, kHasError, kResult };
};
// A call of a page function (frame id -1: the main frame).
struct CallJsFunction {
  static constexpr std::string_view kName = "CallJsFunction";
  enum Slot : int { kFunctionName, kParams, kNativeCallbackId, kFrameId };
};
// The page audio mute.
struct SetAudioMuted {
  static constexpr std::string_view kName = "SetAudioMuted";
  enum Slot : int { kMuted };
};

}  // namespace comp::bridge

namespace comp {

// Messages the browser half acts on.
enum class BrowserMessage { kUnknown, kFocusedNodeChanged, kCallCppFunction, kExecuteCppCallback };
BrowserMessage ClassifyBrowserMessage(std::string_view utf8_name);

// Messages the render half acts on.
enum class RenderMessage { kUnknown, kExecuteJsCallback, kCallJsFunction, kSetAudioMuted };
RenderMessage ClassifyRenderMessage(std::string_view utf8_name);

}  // namespace comp
