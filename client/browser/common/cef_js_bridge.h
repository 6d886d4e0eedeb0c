// The page-native bridge. One object per browser control in the browser
// process (native functions the pages may call, calls of page functions),
// one per render process (the pages' pending calls and registered
// functions). Each instance uses only its own process's half. The halves
// talk through process messages, which this engine version sends through
// the browser (send_process_message), not a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "client/browser/common/bridge_tables.h"
#include "client/browser/render_process/page_audio_mute.h"

namespace comp {

// Browser-process callback types; texts are UTF-8 JSON.
using NativeReplyFunction = std::function<void(bool has_error, const std::string& result)>;
using NativeFunction = std::function<void(const std::string& params, NativeReplyFunction reply)>;
using PageFunctionCallback = std::function<void(const std::string& result)>;

class CefJSBridge {
 public:
  CefJSBridge() = default;
  CefJSBridge(const CefJSBridge&) = delete;
  CefJSBridge& operator=(const CefJSBridge&) = delete;

  // ---- Render process (its main thread) --------------------------------
  // Pointers are borrowed: the caller keeps its references.

  // A page's native `call`: queues `callback` and sends "CallCppFunction".
  bool CallNativeFunction(const cef::String& name, const cef::String& params,
                          cef_v8value_t* callback);
  // "ExecuteJsCallback": hands the parsed result to the pending callback.
  bool ExecuteJSCallback(int32_t callback_id, bool has_error, const cef::String& result);
  // A page's native `register`, for the current context's frame.
  bool RegisterJSFunction(const cef::String& name, cef_v8value_t* function);
  // "CallJsFunction": runs the page function and reports an object result.
  bool ExecuteJSFunction(const cef::String& name, const cef::String& params, cef_frame_t* frame,
                         int32_t native_callback_id);
  // Drops the pending callbacks and the page functions of a released context.
  void RemoveCallbacksOfFrame(cef_frame_t* frame, cef_v8context_t* context);
  void UnregisterJSFunctionsOfFrame(cef_frame_t* frame, cef_v8context_t* context);

  // Hooks of the render-process handler.
  void OnContextCreated(cef_browser_t* browser, cef_frame_t* frame, cef_v8context_t* context);
  void OnContextReleased(cef_browser_t* browser, cef_frame_t* frame, cef_v8context_t* context);
  // Acts on "ExecuteJsCallback", "CallJsFunction" and "SetAudioMuted";
  // true when the message was one of them.
  bool OnProcessMessageReceived(cef_browser_t* browser, cef_process_message_t* message);

  size_t PendingPageCallbacks() const { return page_callbacks_.Size(); }
  size_t PageFunctions() const { return page_functions_.Entries().size(); }

  // ---- Browser process ----------------------------------------------------

  // Key (name, owner's browser id, or -1 with no owner); never replaces.
  bool RegisterNativeFunction(const cef::String& name, NativeFunction function,
                              cef_browser_t* owner);
  // "CallCppFunction" (engine thread): answers "function does not exist"
  // at once, or runs the function on the UI thread.
  bool ExecuteNativeFunction(const cef::String& name, const cef::String& params,
                             int32_t page_callback_id, cef_browser_t* browser);
  // "ExecuteCppCallback": the result of a page function. Always false.
  bool ExecuteNativeCallback(int32_t native_callback_id, const cef::String& result);
  // Calls the page function `name` registered in the frame `frame_id` (-1:
  // the main frame) of `browser`; `callback` gets its result, if any.
  bool CallJSFunction(const cef::String& name, const std::string& params_json,
                      cef_browser_t* browser, int64_t frame_id, PageFunctionCallback callback);

  size_t PendingNativeCallbacks() const;

 private:
  struct PendingPageCall {
    cef::Ref<cef_v8context_t> context;
    cef::Ref<cef_v8value_t> callback;
  };
  struct PageFunction {
    cef::Ref<cef_v8context_t> context;
    cef::Ref<cef_v8value_t> function;
  };

  static FunctionKey KeyOf(const cef::String& name, int64_t owner) {
    cef::Utf16View v = name.view();
    return FunctionKey{std::u16string(v.begin(), v.end()), owner};
  }

  // Render half (render_process/cef_js_bridge_render.cpp): the render main
  // thread only.
  PendingCalls<PendingPageCall> page_callbacks_;
  FunctionTable<PageFunction> page_functions_;
  PageAudioMute audio_mute_;

  // Browser half (browser_process/cef_js_bridge_browser.cpp): registered on
  // the UI thread, looked up on engine threads.
  mutable std::mutex native_mutex_;
  FunctionTable<NativeFunction> native_functions_;
  PendingCalls<PageFunctionCallback> native_callbacks_;
};

}  // namespace comp
