// The render process's end of the process messages: what it sends goes to
// the browser process, what it reads came from there (the table:
// common/bridge_messages.h).
#pragma once

#include "client/browser/common/process_message.h"

namespace comp {

// Message M for the browser process; empty when it cannot be made.
template <typename M>
bridge::MessageRef MessageToBrowser(const typename M::Arguments& values) {
  static_assert(M::kTarget == PID_BROWSER, "a message a render process receives");
  return bridge::Build<M>(values);
}
inline bool SendToBrowser(cef_browser_t* browser, const bridge::MessageRef& message) {
  return bridge::Send(browser, PID_BROWSER, message);
}
// Builds and sends M; false when nothing was sent.
template <typename M>
bool SendToBrowser(cef_browser_t* browser, const typename M::Arguments& values) {
  return SendToBrowser(browser, MessageToBrowser<M>(values));
}

// The slots of a message M that the browser process sent.
template <typename M>
typename M::Arguments ReadFromBrowser(cef_list_value_t* list) {
  static_assert(M::kTarget == PID_RENDERER, "a message the browser process receives");
  return bridge::Read<M>(list);
}

}  // namespace comp
