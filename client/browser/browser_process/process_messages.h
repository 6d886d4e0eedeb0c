// The browser process's end of the process messages: what it sends goes to
// a render process, what it reads came from one (the table:
// common/bridge_messages.h).
#pragma once

#include "client/browser/common/process_message.h"

namespace comp {

// Message M for a browser's render process; empty when it cannot be made.
template <typename M>
bridge::MessageRef MessageToRenderer(const typename M::Arguments& values) {
  static_assert(M::kTarget == PID_RENDERER, "a message the browser process receives");
  return bridge::Build<M>(values);
}
inline bool SendToRenderer(cef_browser_t* browser, const bridge::MessageRef& message) {
  return bridge::Send(browser, PID_RENDERER, message);
}
// Builds and sends M; false when nothing was sent.
template <typename M>
bool SendToRenderer(cef_browser_t* browser, const typename M::Arguments& values) {
  return SendToRenderer(browser, MessageToRenderer<M>(values));
}

// The slots of a message M that a render process sent.
template <typename M>
typename M::Arguments ReadFromRenderer(cef_list_value_t* list) {
  static_assert(M::kTarget == PID_BROWSER, "a message the render process receives");
  return bridge::Read<M>(list);
}

}  // namespace comp
