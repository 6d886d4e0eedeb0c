/*
 * Turns align words into style flags by clearing and setting bits in a fixed order, so where two
 * words conflict the later test wins, whatever their order in the text.
 */
#include "kit/core/align.h"

namespace ui {

unsigned ApplyAlign(unsigned style, const std::wstring& value) {
  auto has = [&value](const wchar_t* word) { return value.find(word) != std::wstring::npos; };
  if (has(L"left")) {
    style &= ~(kTextCenter | kTextRight | kTextVCenter | kTextSingleLine);
  }
  // Also matches inside "vcenter", so that word clears kTextRight here too.
  if (has(L"center")) {
    style &= ~kTextRight;
    style |= kTextCenter;
  }
  if (has(L"right")) {
    style &= ~(kTextCenter | kTextVCenter | kTextSingleLine);
    style |= kTextRight;
  }
  if (has(L"top")) {
    style &= ~(kTextVCenter | kTextBottom);
    style |= kTextSingleLine;
  }
  if (has(L"vcenter")) {
    style &= ~kTextBottom;
    style |= kTextCenter | kTextVCenter | kTextSingleLine;
  }
  if (has(L"bottom")) {
    style &= ~kTextVCenter;
    style |= kTextBottom | kTextSingleLine;
  }
  return style;
}

}  // namespace ui
