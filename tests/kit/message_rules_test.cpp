// Which posted messages a window never gets: input while its top-level
// window is out of the player's reach, and notices the system only sends.
#include <gtest/gtest.h>

#include "kit/core/message_rules.h"

namespace ui {
namespace {

TEST(MessageRules, PostedMessages) {
  struct Case {
    unsigned msg;
    const char* name;
    bool drop_reachable, drop_unreachable;
  } cases[] = {
      // The player's input: only for a window shown and enabled.
      {0x0201, "WM_LBUTTONDOWN", false, true},
      {0x0202, "WM_LBUTTONUP", false, true},
      {0x0200, "WM_MOUSEMOVE", false, true},
      {0x020A, "WM_MOUSEWHEEL", false, true},
      {0x020E, "WM_MOUSEHWHEEL", false, true},
      {0x00A1, "WM_NCLBUTTONDOWN", false, true},
      {0x00AD, "WM_NCXBUTTONDBLCLK", false, true},
      {0x0100, "WM_KEYDOWN", false, true},
      {0x0102, "WM_CHAR", false, true},
      {0x0104, "WM_SYSKEYDOWN", false, true},
      {0x0109, "WM_UNICHAR", false, true},
      {0x0286, "WM_IME_CHAR", false, true},
      {0x0112, "WM_SYSCOMMAND", false, true},  // restores and shows a hidden window
      {0x007B, "WM_CONTEXTMENU", false, true},
      {0x0319, "WM_APPCOMMAND", false, true},  // browser back and forward keys
      {0x0240, "WM_TOUCH", false, true},
      {0x0246, "WM_POINTERDOWN", false, true},
      {0x00FF, "WM_INPUT", false, true},
      // Sent by the system while it makes the change, never posted.
      {0x0006, "WM_ACTIVATE", true, true},
      {0x0007, "WM_SETFOCUS", true, true},
      {0x0008, "WM_KILLFOCUS", true, true},
      {0x0018, "WM_SHOWWINDOW", true, true},
      {0x001C, "WM_ACTIVATEAPP", true, true},
      {0x0086, "WM_NCACTIVATE", true, true},
      {0x0024, "WM_GETMINMAXINFO", true, true},
      {0x0047, "WM_WINDOWPOSCHANGED", true, true},
      // The rest goes through: the windows' own checks decide.
      {0x0000, "WM_NULL", false, false},
      {0x0010, "WM_CLOSE", false, false},  // the system's own close request
      {0x0016, "WM_ENDSESSION", false, false},
      {0x0113, "WM_TIMER", false, false},
      {0x0111, "WM_COMMAND", false, false},
      {0x02A3, "WM_MOUSELEAVE", false, false},  // posted when a tracked window hides
      {0x0400 + 100, "WM_USER + 100", false, false},
      {0x8000 + 0x3A0, "WM_APP + 0x3A0", false, false},
      {0xC000, "a registered message", false, false},
      {0x00AE, "past the frame's mouse messages", false, false},
      {0x020F, "past the client's mouse messages", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropPostedMessage(c.msg, true), c.drop_reachable) << c.name << " reachable";
    EXPECT_EQ(DropPostedMessage(c.msg, false), c.drop_unreachable) << c.name << " unreachable";
  }
}

}  // namespace
}  // namespace ui
