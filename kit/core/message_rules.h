// Which window messages a window can get only while the player can reach
// it, and which the system only ever sends. Portable: the message numbers
// are those of Windows.
#pragma once

namespace ui {

// The player's input and the commands made of it: mouse (client and frame),
// keyboard and input-method characters, touch and pen, raw input, the
// system menu, the context menu and application keys. The system gives
// these only to a window the player can see and use.
bool IsInputMessage(unsigned msg);

// Notices of activation, focus, showing and placing that the system sends
// while it makes the change; it never posts them.
bool IsSentOnlyNotice(unsigned msg);

// A message someone posted to a window whose top-level window is shown and
// enabled, or not (`reachable`): true when the window must not get it.
bool DropPostedMessage(unsigned msg, bool reachable);

}  // namespace ui
