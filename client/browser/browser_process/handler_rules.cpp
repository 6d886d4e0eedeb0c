#include "client/browser/browser_process/handler_rules.h"

namespace comp {

bool IsQuotaGranted(int64_t requested_bytes) { return requested_bytes <= kMaxGrantedQuota; }

bool BrowserMessageAnswer(BrowserMessage kind) {
  return kind == BrowserMessage::kFocusedNodeChanged || kind == BrowserMessage::kCallCppFunction;
}

bool ShouldClearContextMenu(int type_flags, int item_count) {
  return (type_flags & (kMenuTypePage | kMenuTypeFrame)) != 0 && item_count > 0;
}

bool IsNavigationResource(int resource_type) {
  return resource_type == RT_MAIN_FRAME || resource_type == RT_SUB_FRAME;
}

namespace {

// `prefix` in lower case.
bool StartsWithNoCase(cef::Utf16View address, std::string_view prefix) {
  if (address.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    cef_char16_t c = address[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<cef_char16_t>(c - 'A' + 'a');
    if (c != static_cast<cef_char16_t>(prefix[i])) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(cef::Utf16View address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

bool IsViewSourceAddress(cef::Utf16View address) {
  size_t start = 0;  // the engine trims leading blanks and controls
  while (start < address.size() && address[start] <= ' ') ++start;
  return StartsWithNoCase(address.substr(start), "view-source:");
}

bool ShouldLoadPopupInPlace(bool has_current_browser, cef::Utf16View target,
                            PopupDelegate delegate) {
  if (!has_current_browser || !IsWebAddress(target)) return false;
  return delegate != PopupDelegate::kDeclines;
}

}  // namespace comp
