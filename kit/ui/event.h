// Events that controls receive and raise.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/ui/ui_types.h"

namespace ui {

class Control;

enum EventType {
  kEventNone,
  kEventMouseEnter,
  kEventMouseLeave,
  kEventMouseMove,
  kEventMouseButtonDown,
  kEventMouseButtonUp,
  kEventSetFocus,
  kEventKillFocus,
  kEventClick,
  kEventVisibleChange,
};

struct EventArgs {
  EventType type = kEventNone;
  Control* sender = nullptr;  // the control the event is about
  UiPoint mouse;              // client coordinates, for mouse events
  uintptr_t w_param = 0;
  intptr_t l_param = 0;
};

// Returning false stops the remaining handlers of the same event (including
// the bubbling to the parents); true lets them run.
using EventCallback = std::function<bool(EventArgs*)>;

}  // namespace ui
