// The render half of the page-native bridge, on the render main thread.
#include "client/browser/common/cef_js_bridge.h"

#include <utility>
#include <vector>

#include "client/browser/cef/exports.h"
#include "client/browser/cef/thread.h"
#include "client/browser/common/bridge_messages.h"
#include "client/browser/render_process/process_messages.h"

namespace comp {
namespace {

using V8Value = cef::Ref<cef_v8value_t>;
using V8Context = cef::Ref<cef_v8context_t>;
using ArgList = cef::Ref<cef_list_value_t>;

// Null in gives an empty value out, so CallJson can chain lookups and leave a missing link for
// Invoke to catch.
V8Value Property(cef_v8value_t* object, const char* key) {
  if (!object) return V8Value();
  cef::String name = cef::String::FromUtf8(key);
  return V8Value::Adopt(object->get_value_bykey(object, name.get()));
}

// `fn`(arguments...) with `self` as this; the engine takes over one reference
// of each argument. An exception the call threw is cleared.
V8Value Invoke(cef_v8value_t* fn, const V8Value& self, std::vector<V8Value> args) {
  // Covers a failed lookup as well as a property that is not a function; callers see an empty
  // result, the same as after a thrown exception.
  if (!fn || !fn->is_function(fn)) return V8Value();
  std::vector<cef_v8value_t*> raw;
  for (const V8Value& a : args) raw.push_back(a.Share());
  V8Value result = V8Value::Adopt(fn->execute_function(fn, self.Share(), raw.size(), raw.data()));
  if (fn->has_exception(fn)) fn->clear_exception(fn);
  return result;
}

// The context's own JSON.parse / JSON.stringify (a page may have replaced
// them; that is its business). The context must be entered.
V8Value CallJson(cef_v8context_t* context, const char* method, const V8Value& argument) {
  V8Value global = V8Value::Adopt(context->get_global(context));
  V8Value json = Property(global.get(), "JSON");
  V8Value fn = Property(json.get(), method);
  return Invoke(fn.get(), json, {argument});
}

V8Value NewString(const cef::String& text) {
  return V8Value::Adopt(cef::Api().v8value_create_string(text.get()));
}

V8Value Undefined() { return V8Value::Adopt(cef::Api().v8value_create_undefined()); }

// The engine takes over a reference of the object compared with.
bool SameContext(cef_v8context_t* a, cef_v8context_t* b) {
  return a->is_same(a, V8Context::Retain(b).Detach()) != 0;
}

}  // namespace

// Parks the page's callback in page_callbacks_ and sends its id to the browser process;
// ExecuteJSCallback later finds the callback by that id. False means nothing was sent and nothing
// stays parked.
bool CefJSBridge::CallNativeFunction(const cef::String& name, const cef::String& params,
                                     cef_v8value_t* callback) {
  CEF_CHECK_ON(TID_RENDERER);
  V8Context context = V8Context::Adopt(cef::Api().v8context_get_current_context());
  if (!context) return false;
  auto browser = cef::Ref<cef_browser_t>::Adopt(context->get_browser(context.get()));
  if (!browser) return false;
  // The entry comes before the message because the message carries its id. The context is stored
  // too, since ExecuteJSCallback has to enter it when the reply arrives.
  std::optional<int32_t> id =
      page_callbacks_.Add(PendingPageCall{context, V8Value::Retain(callback)});
  if (!id) return false;
  bridge::MessageRef message = RenderProcessEnd::Make<bridge::CallCppFunction>({name, params, *id});
  // No reply can come for a message that was not built, so the entry is taken out again instead of
  // holding on to the context and callback.
  if (!message) {
    page_callbacks_.Take(*id);
    return false;
  }
  RenderProcessEnd::Send(browser.get(), message);
  return true;
}

// Finishes a call begun by CallNativeFunction: the page's callback gets the error flag and the
// parsed result. With has_error false and the result {"n":1} it runs as callback(false, {n: 1}).
bool CefJSBridge::ExecuteJSCallback(int32_t callback_id, bool has_error,
                                    const cef::String& result) {
  CEF_CHECK_ON(TID_RENDERER);
  // The entry leaves the table before page code runs, so the callback can start new native calls
  // without disturbing this one.
  std::optional<PendingPageCall> call = page_callbacks_.Take(callback_id);
  if (!call) return false;
  cef_v8context_t* context = call->context.get();
  // After a successful enter every path must reach the exit below; the JSON helpers and the
  // callback need the context entered.
  if (!context->is_valid(context) || !context->enter(context)) return false;
  V8Value parsed = CallJson(context, "parse", NewString(result));
  if (!parsed) parsed = Undefined();  // not JSON: the callback still learns the outcome
  V8Value flag = V8Value::Adopt(cef::Api().v8value_create_bool(has_error ? 1 : 0));
  Invoke(call->callback.get(), V8Value(), {flag, parsed});
  context->exit(context);
  return true;
}

// Keyed by name and frame id, so two frames can each register the same name. The context is kept
// beside the function for UnregisterJSFunctionsOfFrame to compare.
bool CefJSBridge::RegisterJSFunction(const cef::String& name, cef_v8value_t* function) {
  CEF_CHECK_ON(TID_RENDERER);
  V8Context context = V8Context::Adopt(cef::Api().v8context_get_current_context());
  if (!context) return false;
  auto frame = cef::Ref<cef_frame_t>::Adopt(context->get_frame(context.get()));
  if (!frame) return false;
  return page_functions_.Register(KeyOf(name, frame->get_identifier(frame.get())),
                                  PageFunction{context, V8Value::Retain(function)});
}

// Runs a page function for native code: params is parsed as JSON into its single argument, and an
// object it returns goes back as JSON with native_callback_id. True means the call was attempted,
// not that it succeeded or that a reply was sent.
bool CefJSBridge::ExecuteJSFunction(const cef::String& name, const cef::String& params,
                                    cef_frame_t* frame, int32_t native_callback_id) {
  CEF_CHECK_ON(TID_RENDERER);
  if (!frame) return false;
  const PageFunction* entry = page_functions_.Find(KeyOf(name, frame->get_identifier(frame)));
  if (!entry) return false;
  V8Value function = entry->function;  // the page may unregister while it runs
  V8Context context = V8Context::Adopt(frame->get_v8context(frame));
  if (!context || !context->enter(context.get())) return false;
  V8Value parsed = CallJson(context.get(), "parse", NewString(params));
  if (!parsed) parsed = Undefined();
  V8Value returned = Invoke(function.get(), V8Value(), {parsed});
  // A number, a string or an empty result sends no reply. A plain function passes is_object, but
  // JSON.stringify makes undefined of it, so the string check below stops it.
  if (returned && returned->is_object(returned.get())) {
    V8Value text = CallJson(context.get(), "stringify", returned);
    if (text && text->is_string(text.get())) {
      cef::String json = cef::TakeString(text->get_string_value(text.get()));
      auto browser = cef::Ref<cef_browser_t>::Adopt(context->get_browser(context.get()));
      RenderProcessEnd::Send<bridge::ExecuteCppCallback>(browser.get(), {json, native_callback_id});
    }
  }
  context->exit(context.get());
  return true;
}

// Pending calls hold references to their context and callback; those of a released context are
// dropped, and a late reply then finds no entry in ExecuteJSCallback.
void CefJSBridge::RemoveCallbacksOfFrame(cef_frame_t* frame, cef_v8context_t* context) {
  CEF_CHECK_ON(TID_RENDERER);
  (void)frame;  // the context released is the frame's
  if (!context) return;
  page_callbacks_.RemoveIf([context](int32_t, const PendingPageCall& call) {
    return SameContext(call.context.get(), context);
  });
}

void CefJSBridge::UnregisterJSFunctionsOfFrame(cef_frame_t* frame, cef_v8context_t* context) {
  CEF_CHECK_ON(TID_RENDERER);
  if (!frame || !context) return;
  const int64_t frame_id = frame->get_identifier(frame);
  // The frame id alone would also match functions registered from another context of the same
  // frame.
  page_functions_.RemoveIf([&](const FunctionKey& key, const PageFunction& fn) {
    return key.owner == frame_id && SameContext(fn.context.get(), context);
  });
}

void CefJSBridge::OnContextCreated(cef_browser_t* browser, cef_frame_t* frame,
                                   cef_v8context_t* context) {
  CEF_CHECK_ON(TID_RENDERER);
  (void)frame;
  audio_mute_.OnContextCreated(browser, context);
}

void CefJSBridge::OnContextReleased(cef_browser_t* browser, cef_frame_t* frame,
                                    cef_v8context_t* context) {
  CEF_CHECK_ON(TID_RENDERER);
  (void)browser;
  RemoveCallbacksOfFrame(frame, context);
  UnregisterJSFunctionsOfFrame(frame, context);
}

// Returns true for a known message even when its target is gone or the call fails; false means an
// unknown name or nothing to read.
bool CefJSBridge::OnProcessMessageReceived(cef_browser_t* browser, cef_process_message_t* message) {
  CEF_CHECK_ON(TID_RENDERER);
  if (!browser || !message) return false;
  const std::string name = cef::TakeUtf8(message->get_name(message));
  ArgList args = ArgList::Adopt(message->get_argument_list(message));
  if (!args) return false;
  cef_list_value_t* a = args.get();
  switch (ClassifyRenderMessage(name)) {
    case RenderMessage::kExecuteJsCallback: {
      auto [callback_id, has_error, result] = RenderProcessEnd::Read<bridge::ExecuteJsCallback>(a);
      ExecuteJSCallback(callback_id, has_error, result);
      return true;
    }
    case RenderMessage::kCallJsFunction: {
      auto [function_name, params, native_callback_id, frame_id] =
          RenderProcessEnd::Read<bridge::CallJsFunction>(a);
      // A negative id stands for the main frame: -1 runs the function there, while 12 looks up
      // frame 12. If the lookup gives null, the call is dropped.
      auto frame = cef::Ref<cef_frame_t>::Adopt(
          frame_id < 0 ? browser->get_main_frame(browser)
                       : browser->get_frame_byident(browser, frame_id));
      if (frame) ExecuteJSFunction(function_name, params, frame.get(), native_callback_id);
      return true;
    }
    case RenderMessage::kSetAudioMuted:
      audio_mute_.OnSetAudioMuted(browser, a);
      return true;
    case RenderMessage::kUnknown:
      break;
  }
  return false;
}

}  // namespace comp
