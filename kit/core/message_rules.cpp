#include "kit/core/message_rules.h"

#include <cstddef>

namespace ui {
namespace {

struct Range {
  unsigned first, last;
};

// Numbers from winuser.h.
constexpr Range kInput[] = {
    {0x007B, 0x007B},  // WM_CONTEXTMENU
    {0x00A0, 0x00AD},  // WM_NCMOUSEMOVE .. WM_NCXBUTTONDBLCLK
    {0x00FF, 0x00FF},  // WM_INPUT
    {0x0100, 0x0109},  // WM_KEYFIRST .. WM_KEYLAST (WM_CHAR, WM_SYSKEYDOWN, WM_UNICHAR)
    {0x0112, 0x0112},  // WM_SYSCOMMAND
    {0x0119, 0x0119},  // WM_GESTURE
    {0x0200, 0x020E},  // WM_MOUSEFIRST .. WM_MOUSELAST
    {0x0240, 0x0240},  // WM_TOUCH
    {0x0245, 0x024F},  // WM_POINTERUPDATE .. WM_POINTERHWHEEL
    {0x0286, 0x0286},  // WM_IME_CHAR
    {0x0290, 0x0291},  // WM_IME_KEYDOWN, WM_IME_KEYUP
    {0x0319, 0x0319},  // WM_APPCOMMAND
};

constexpr Range kSentOnly[] = {
    {0x0006, 0x0008},  // WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS
    {0x0018, 0x0018},  // WM_SHOWWINDOW
    {0x001C, 0x001C},  // WM_ACTIVATEAPP
    {0x0024, 0x0024},  // WM_GETMINMAXINFO
    {0x0046, 0x0047},  // WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED
    {0x0083, 0x0083},  // WM_NCCALCSIZE
    {0x0086, 0x0086},  // WM_NCACTIVATE
};

template <std::size_t N>
bool InRanges(const Range (&ranges)[N], unsigned msg) {
  for (const Range& r : ranges) {
    if (msg >= r.first && msg <= r.last) return true;
  }
  return false;
}

}  // namespace

bool IsInputMessage(unsigned msg) { return InRanges(kInput, msg); }

bool IsSentOnlyNotice(unsigned msg) { return InRanges(kSentOnly, msg); }

bool DropPostedMessage(unsigned msg, bool reachable) {
  return IsSentOnlyNotice(msg) || (!reachable && IsInputMessage(msg));
}

}  // namespace ui
