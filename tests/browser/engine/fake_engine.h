// Small fakes of the engine for native tests: a reference-counted C object
// that records its count, engine strings and string lists, process messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/string.h"

namespace fake {

// Fills cef::Api() with the fakes below for the test's lifetime.
class ScopedApi {
 public:
  ScopedApi();
  ~ScopedApi();
  static int userfree_frees;
};

// An engine-allocated string, as the engine returns it.
cef_string_userfree_t UserFree(const std::string& utf8);

// A C object of the engine whose count the test reads. Starts with one
// reference, the one the engine hands out.
template <typename Struct>
struct Object {
  Struct s{};
  int refs = 1;
  Object() {
    s.base.size = sizeof(Struct);
    s.base.add_ref = [](cef_base_t* b) { ++reinterpret_cast<Object*>(b)->refs; };
    s.base.release = [](cef_base_t* b) {
      return --reinterpret_cast<Object*>(b)->refs == 0 ? 1 : 0;
    };
    s.base.has_one_ref = [](cef_base_t* b) {
      return reinterpret_cast<Object*>(b)->refs == 1 ? 1 : 0;
    };
  }
  Struct* get() { return &s; }
};

// A command line that records what is appended, in order.
struct CommandLine : Object<cef_command_line_t> {
  std::vector<std::string> appended;  // "--name" or "--name=value"
  std::vector<std::string> present;   // switch names it starts with
  CommandLine();
};

// A string list handle: the fake's lists are vectors of UTF-8 text.
std::vector<std::string>& ListOf(cef_string_list_t list);

// A process message whose argument list records booleans by position.
struct Message;
struct ArgumentList : Object<cef_list_value_t> {
  Message* message = nullptr;
  ArgumentList();
};
struct Message : Object<cef_process_message_t> {
  std::string name;
  std::vector<int> bools;
  ArgumentList arguments;
  Message();
};
// Messages made by process_message_create since the last call.
std::vector<std::unique_ptr<Message>>& CreatedMessages();

}  // namespace fake
