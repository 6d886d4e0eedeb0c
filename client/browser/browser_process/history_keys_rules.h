// Keys the engine turns into history moves (back, forward). The client's
// pages are a login and a game: a step back reloads what the player sees.
#pragma once

#include "client/browser/cef/capi.h"

namespace comp {

// Windows virtual-key codes the rule looks at.
constexpr int kKeyBackspace = 0x08;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyRight = 0x27;
constexpr int kKeyBrowserBack = 0xA6;
constexpr int kKeyBrowserForward = 0xA7;

// Whether the engine must never see this key event. Backspace (with any
// modifier) edits inside a field and moves in history outside one;
// Alt+Left/Right and the keyboard's own back and forward keys never edit.
// `editable` also holds when the page side last reported an editable focus.
bool IsHistoryKey(const cef_key_event_t& event, bool editable);

}  // namespace comp
