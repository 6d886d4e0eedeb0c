#include "client/browser/browser_process/history_keys_rules.h"

namespace comp {

bool IsHistoryKey(const cef_key_event_t& event, bool editable) {
  if (event.type == KEYEVENT_CHAR) {
    // The character of a Backspace press follows its key-down.
    return event.character == kKeyBackspace && !editable && !event.focus_on_editable_field;
  }
  if (event.type != KEYEVENT_RAWKEYDOWN && event.type != KEYEVENT_KEYDOWN) return false;
  const bool alt = (event.modifiers & EVENTFLAG_ALT_DOWN) != 0;
  switch (event.windows_key_code) {
    case kKeyBrowserBack:
    case kKeyBrowserForward:
      return true;
    case kKeyLeft:
    case kKeyRight:
      return alt;
    case kKeyBackspace:
      return !editable && !event.focus_on_editable_field;
    default:
      return false;
  }
}

}  // namespace comp
