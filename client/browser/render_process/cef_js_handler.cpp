/*
 * Receives the page's native calls and passes them to the bridge. RegisterExtension hands the
 * engine the script and a handler object; when a page then calls one of the script's native
 * functions, the engine runs Execute, which checks the kinds of the arguments before it calls the
 * bridge. The outcome of a native call does not come back through here: the bridge invokes the
 * page's callback later.
 */
#include "client/browser/render_process/cef_js_handler.h"

#include <string>
#include <utility>
#include <vector>

#include "client/browser/cef/callback.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/string.h"
#include "client/browser/common/bridge_rules.h"
#include "client/browser/common/cef_js_bridge.h"
#include "client/browser/render_process/page_scripts.h"

namespace comp {
namespace {

JsArgKind KindOf(cef_v8value_t* v) {
  if (!v) return JsArgKind::kOther;
  if (v->is_string(v)) return JsArgKind::kString;
  if (v->is_function(v)) return JsArgKind::kFunction;
  return JsArgKind::kOther;
}

// Has no null or type check: pass only values that KindOf reported as kString.
cef::String StringValue(cef_v8value_t* v) { return cef::TakeString(v->get_string_value(v)); }

}  // namespace

CefJSHandler::CefJSHandler(std::shared_ptr<CefJSBridge> bridge) : bridge_(std::move(bridge)) {
  cef::Bind<&CefJSHandler::Execute>(handler_.Table()->execute);
}

// A null bridge is refused here because Execute uses bridge_ unchecked.
bool CefJSHandler::RegisterExtension(std::shared_ptr<CefJSBridge> bridge) {
  if (!bridge) return false;
  cef::Ref<CefJSHandler> handler = cef::New<CefJSHandler>(std::move(bridge));
  cef::String name = cef::String::FromUtf8(kBridgeExtensionName);
  cef::String code = cef::String::FromUtf8(BridgeExtensionScript());
  // The engine keeps the handler for the life of the process.
  return cef::Api().register_extension(name.get(), code.get(), handler->Share()) != 0;
}

bool CefJSHandler::Execute(const cef::String& name, cef::Ref<cef_v8value_t>, size_t argument_count,
                           cef_v8value_t* const* arguments, cef_v8value_t**,
                           cef_string_t* exception) {
  // Both functions return undefined to the page. Every value passed in
  // carries a reference of ours.
  std::vector<cef::Ref<cef_v8value_t>> args;
  std::vector<JsArgKind> kinds;
  for (size_t i = 0; i < argument_count; ++i) {
    // Adopting all arguments before the first return releases their references on the failure
    // paths too. kinds is filled in step, so an index from the plan fits args.
    args.push_back(cef::Ref<cef_v8value_t>::Adopt(arguments[i]));
    kinds.push_back(KindOf(arguments[i]));
  }
  const std::string function = name.ToUtf8();
  // An exception reaches the page only when the call is reported as handled,
  // so failures answer 1 with the exception text set.
  auto fail = [exception](std::string_view text) {
    cef::Assign(exception, cef::Utf8ToUtf16(text));
    return true;
  };
  if (function == "call") {
    NativeCallPlan plan = PlanNativeCall(kinds);
    if (!plan.valid) return fail(kInvalidArguments);
    cef::String fn_name = StringValue(args[0].get());
    // A negative index means the page gave no parameters; kEmptyParameters is sent in their place.
    cef::String params = plan.parameters_index < 0 ? cef::String::FromUtf8(kEmptyParameters)
                                                   : StringValue(args[plan.parameters_index].get());
    // Fails when there is no current context or browser, no id is assigned or the message cannot
    // be built; the page then sees an exception.
    if (!bridge_->CallNativeFunction(fn_name, params, args[plan.callback_index].get())) {
      return fail(CallFailedText(fn_name.ToUtf8()));
    }
    return true;
  }
  if (function == "register") {
    if (!IsValidRegistration(kinds)) return fail(kInvalidArguments);
    if (!bridge_->RegisterJSFunction(StringValue(args[0].get()), args[1].get())) {
      return fail(kRegisterFailed);
    }
    return true;
  }
  return false;
}

}  // namespace comp
