/*
 * Answers questions about quota, messages, menus and popups from the arguments alone, with no
 * stored state, so the functions can be called in any order.
 */
#include "client/browser/handler_rules.h"

namespace comp {

bool IsQuotaGranted(int64_t requested_bytes) { return requested_bytes <= kMaxGrantedQuota; }

BrowserMessage ClassifyBrowserMessage(std::string_view utf8_name) {
  if (utf8_name == "FocusedNodeChanged") return BrowserMessage::kFocusedNodeChanged;
  if (utf8_name == "CallCppFunction") return BrowserMessage::kCallCppFunction;
  if (utf8_name == "ExecuteCppCallback") return BrowserMessage::kExecuteCppCallback;
  return BrowserMessage::kUnknown;
}

// kExecuteCppCallback gets false although it is a known message, the same answer as kUnknown.
bool BrowserMessageAnswer(BrowserMessage kind) {
  return kind == BrowserMessage::kFocusedNodeChanged || kind == BrowserMessage::kCallCppFunction;
}

bool ShouldClearContextMenu(int type_flags, int item_count) {
  return (type_flags & (kMenuTypePage | kMenuTypeFrame)) != 0 && item_count > 0;
}

// Without a current browser or a target the answer is false, whatever the delegate says.
bool ShouldLoadPopupInPlace(bool has_current_browser, bool target_empty, PopupDelegate delegate) {
  if (!has_current_browser || target_empty) return false;
  return delegate != PopupDelegate::kDeclines;
}

}  // namespace comp
