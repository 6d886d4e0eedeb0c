/*
 * Decides which entries of the engine's context menu stay. KeptMenuEntries walks the menu once and
 * asks IsMenuCommandAllowed about each command, so one rule covers them all.
 */
#include "client/browser/browser_process/context_menu_rules.h"

#include "client/browser/browser_process/handler_rules.h"

namespace comp {
bool IsMenuCommandAllowed(int type_flags, int command_id) {
  if (command_id >= kMenuUserFirst && command_id <= kMenuUserLast) return true;
  if (type_flags & kMenuTypeEditable) {
    return (command_id >= kMenuUndo && command_id <= kMenuSelectAll) ||
           (command_id >= kMenuSpellFirst && command_id <= kMenuSpellLast);
  }
  return (type_flags & kMenuTypeSelection) && command_id == kMenuCopy;
}

// With a selection, the entries Back, separator, Copy, separator, Print keep Copy alone: the first
// separator has no kept command before it, the second none after it.
std::vector<bool> KeptMenuEntries(int type_flags, const std::vector<MenuEntry>& entries) {
  std::vector<bool> kept(entries.size(), false);
  // A separator waits for the next kept command before it is kept itself.
  int pending_separator = -1;
  bool any_command = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].separator) {
      if (any_command && pending_separator < 0) pending_separator = static_cast<int>(i);
      continue;
    }
    if (!IsMenuCommandAllowed(type_flags, entries[i].command_id)) continue;
    if (pending_separator >= 0) kept[static_cast<size_t>(pending_separator)] = true;
    pending_separator = -1;
    kept[i] = true;
    any_command = true;
  }
  return kept;
}

}  // namespace comp
