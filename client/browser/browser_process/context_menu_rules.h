// What is left of the engine's own context menu. The pages are a login and a
// game: back, forward, reload, print and "view source" (which opens a copy of
// the live page, token included, in an editor) have no place there; a text
// field keeps its editing commands, a selection its copy.
#pragma once

#include <vector>

namespace comp {

// The engine's command ids the rule knows.
enum MenuCommand : int {
  kMenuBack = 100,
  kMenuForward = 101,
  kMenuReload = 102,
  kMenuUndo = 110,
  kMenuRedo = 111,
  kMenuCut = 112,
  kMenuCopy = 113,
  kMenuPaste = 114,
  kMenuDelete = 115,
  kMenuSelectAll = 116,
  kMenuPrint = 131,
  kMenuViewSource = 132,
  kMenuSpellFirst = 200,  // suggestions, "no suggestions", add to dictionary
  kMenuSpellLast = 206,
  kMenuUserFirst = 26500,  // the client's own items
  kMenuUserLast = 28500,
};

// Whether the command may appear and run for a menu with these type flags
// (the engine's CM_TYPEFLAG_* bits).
bool IsMenuCommandAllowed(int type_flags, int command_id);

struct MenuEntry {
  bool separator;
  int command_id;
};
// Which entries stay: allowed commands, and separators only between two
// kept commands (never first, last or twice in a row).
std::vector<bool> KeptMenuEntries(int type_flags, const std::vector<MenuEntry>& entries);

}  // namespace comp
