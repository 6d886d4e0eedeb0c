// Building, sending and reading a message of the table in
// bridge_messages.h: its slots are filled and read in the table's order and
// with the table's types, so the two sides cannot disagree about them. Each
// process uses its own end (ProcessEnd below), which also holds it to the
// table's direction.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "client/browser/common/bridge_messages.h"

namespace comp::bridge {

using MessageRef = cef::Ref<cef_process_message_t>;

namespace slots {

inline void Put(cef_list_value_t* list, int slot, const cef::String& value) {
  list->set_string(list, slot, value.get());
}
inline void Put(cef_list_value_t* list, int slot, int value) { list->set_int(list, slot, value); }
inline void Put(cef_list_value_t* list, int slot, bool value) {
  list->set_bool(list, slot, value ? 1 : 0);
}

template <typename T>
T Get(cef_list_value_t* list, int slot);
template <>
inline cef::String Get<cef::String>(cef_list_value_t* list, int slot) {
  return cef::TakeString(list->get_string(list, slot));
}
template <>
inline int Get<int>(cef_list_value_t* list, int slot) {
  return list->get_int(list, slot);
}
template <>
inline bool Get<bool>(cef_list_value_t* list, int slot) {
  return list->get_bool(list, slot) != 0;
}

template <typename Tuple, size_t... I>
void PutAll(cef_list_value_t* list, const Tuple& values, std::index_sequence<I...>) {
  (Put(list, static_cast<int>(I), std::get<I>(values)), ...);
}
template <typename Tuple, size_t... I>
Tuple GetAll(cef_list_value_t* list, std::index_sequence<I...>) {
  return Tuple{Get<std::tuple_element_t<I, Tuple>>(list, static_cast<int>(I))...};
}

}  // namespace slots

// Message M with `values` in its slots; empty when the engine makes no
// message or gives it no argument list.
template <typename M>
MessageRef Build(const typename M::Arguments& values) {
  cef::String name = cef::String::FromUtf8(M::kName);
  MessageRef message = MessageRef::Adopt(cef::Api().process_message_create(name.get()));
  if (!message) return MessageRef();
  auto list = cef::Ref<cef_list_value_t>::Adopt(message->get_argument_list(message.get()));
  if (!list) return MessageRef();
  slots::PutAll(list.get(), values,
                std::make_index_sequence<std::tuple_size_v<typename M::Arguments>>());
  return message;
}

// Sends `message` to the process `target` through `browser` (this engine
// version sends process messages through the browser, not a frame). False
// when there is nothing to send or the engine refused it.
inline bool Send(cef_browser_t* browser, cef_process_id_t target, const MessageRef& message) {
  if (!browser || !message) return false;
  // The engine takes over the reference it is given.
  return browser->send_process_message(browser, target, message.Share()) != 0;
}

// The values of M's slots in a received message's argument list.
template <typename M>
typename M::Arguments Read(cef_list_value_t* list) {
  using Arguments = typename M::Arguments;
  return slots::GetAll<Arguments>(list, std::make_index_sequence<std::tuple_size_v<Arguments>>());
}

// The end of the process `Self`: it makes and sends only the messages the
// table sends to the other process and reads only those it sends to `Self`,
// which the compiler checks. Each process names its own
// (browser_process/ and render_process/ process_messages.h).
template <cef_process_id_t Self>
class ProcessEnd {
 public:
  static constexpr cef_process_id_t kPeer = Self == PID_BROWSER ? PID_RENDERER : PID_BROWSER;

  // Message M for the other process; empty when it cannot be made.
  template <typename M>
  static MessageRef Make(const typename M::Arguments& values) {
    static_assert(M::kTarget == kPeer, "a message this process receives, not sends");
    return Build<M>(values);
  }
  static bool Send(cef_browser_t* browser, const MessageRef& message) {
    return bridge::Send(browser, kPeer, message);
  }
  // Makes and sends M; false when nothing was sent.
  template <typename M>
  static bool Send(cef_browser_t* browser, const typename M::Arguments& values) {
    return Send(browser, Make<M>(values));
  }
  // The slots of a message M the other process sent.
  template <typename M>
  static typename M::Arguments Read(cef_list_value_t* list) {
    static_assert(M::kTarget == Self, "a message this process sends, not receives");
    return bridge::Read<M>(list);
  }
};

}  // namespace comp::bridge
