/*
 * Judges a page's arguments by their count and kinds alone, never their contents, and builds the
 * failure text.
 */
#include "client/browser/common/bridge_rules.h"

namespace comp {

std::string CallFailedText(std::string_view utf8_name) {
  std::string text = "Failed to call function ";
  text.append(utf8_name);
  text += '.';
  return text;
}

NativeCallPlan PlanNativeCall(const std::vector<JsArgKind>& args) {
  NativeCallPlan plan;
  if (args.size() < 2 || args[0] != JsArgKind::kString) return plan;
  if (args[1] == JsArgKind::kFunction) {
    plan.valid = true;
    plan.callback_index = 1;
  } else if (args.size() >= 3 && args[1] == JsArgKind::kString && args[2] == JsArgKind::kFunction) {
    // Kinds string, string, function give parameters_index 1 and callback_index 2; a fourth
    // argument would be ignored.
    plan.valid = true;
    plan.parameters_index = 1;
    plan.callback_index = 2;
  }
  return plan;
}

bool IsValidRegistration(const std::vector<JsArgKind>& args) {
  return args.size() >= 2 && args[0] == JsArgKind::kString && args[1] == JsArgKind::kFunction;
}

}  // namespace comp
