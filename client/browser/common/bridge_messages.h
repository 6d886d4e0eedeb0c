// The process messages between the browser process and its render
// processes: each message's name, the process it goes to and its arguments,
// slot by slot with their types. Both sides build and read a message through
// their own end (browser_process/ and render_process/ process_messages.h),
// which take the slots from here.
#pragma once

#include <string_view>
#include <tuple>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/string.h"

namespace comp::bridge {

// A message going to the process `Target`; `Args` are the types of its
// slots in order (cef::String, int or bool), `Arguments` their values.
template <cef_process_id_t Target, typename... Args>
struct MessageTo {
  static constexpr cef_process_id_t kTarget = Target;
  using Arguments = std::tuple<Args...>;
};
template <typename... Args>
using ToBrowser = MessageTo<PID_BROWSER, Args...>;
template <typename... Args>
using ToRenderer = MessageTo<PID_RENDERER, Args...>;

// ---- Render process to browser process ----

// A page's native `call`.
struct CallCppFunction : ToBrowser<cef::String, cef::String, int> {
  static constexpr std::string_view kName = "CallCppFunction";
  enum Slot : int { kFunctionName, kParams, kPageCallbackId };
};
// The result of a page function the browser side called.
struct ExecuteCppCallback : ToBrowser<cef::String, int> {
  static constexpr std::string_view kName = "ExecuteCppCallback";
  enum Slot : int { kResultJson, kNativeCallbackId };
};
// The focused node's editability, sent on change.
struct FocusedNodeChanged : ToBrowser<bool> {
  static constexpr std::string_view kName = "FocusedNodeChanged";
  enum Slot : int { kEditable };
};

// ---- Browser process to render process ----

// The answer of a native function to a page's `call`.
struct ExecuteJsCallback : ToRenderer<int, bool, cef::String> {
  static constexpr std::string_view kName = "ExecuteJsCallback";
  enum Slot : int { kPageCallbackId, kHasError, kResult };
};
// A call of a page function (frame id -1: the main frame).
struct CallJsFunction : ToRenderer<cef::String, cef::String, int, int> {
  static constexpr std::string_view kName = "CallJsFunction";
  enum Slot : int { kFunctionName, kParams, kNativeCallbackId, kFrameId };
};
// The page audio mute.
struct SetAudioMuted : ToRenderer<bool> {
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
