// Rules of the page-native bridge that need no engine: the arguments the
// page's native `call` and `register` accept, the fixed texts (the process
// messages: bridge_messages.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comp {

inline constexpr std::string_view kInvalidArguments = "Invalid arguments.";
inline constexpr std::string_view kRegisterFailed = "Failed to register function.";
inline constexpr std::string_view kFunctionMissingResult =
    R"({"message":"Function does not exist."})";
inline constexpr std::string_view kEmptyParameters = "{}";

// "Failed to call function <name>." (the name is inserted, never used as a
// format).
std::string CallFailedText(std::string_view utf8_name);

enum class JsArgKind { kString, kFunction, kOther };

struct NativeCallPlan {
  bool valid = false;
  // Index of the argument carrying the parameters' JSON text, -1 for "{}".
  int parameters_index = -1;
  int callback_index = -1;
};
// call(name, callback) or call(name, json_text, callback).
NativeCallPlan PlanNativeCall(const std::vector<JsArgKind>& args);
// register(name, function).
bool IsValidRegistration(const std::vector<JsArgKind>& args);

}  // namespace comp
