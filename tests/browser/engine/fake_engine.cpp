/*
 * Replaces entries of the process-wide cef::Api() table with lambdas while a ScopedApi lives, then
 * puts the old table back. The table holds plain C function pointers, so the lambdas capture
 * nothing: they reach their state through the static containers here, or by casting the C struct
 * pointer back to the fake around it. Tests look at the same containers and fields afterwards to
 * see what the client did.
 */
#include "tests/browser/engine/fake_engine.h"

#include <map>

namespace fake {
namespace {

// One slot only, so two ScopedApi objects must not overlap: the second would save the first one's
// fakes as the table to restore.
cef::Exports saved;
std::map<cef_string_list_t, std::vector<std::string>>& Lists() {
  static std::map<cef_string_list_t, std::vector<std::string>> lists;
  return lists;
}

void FreeUserFreeText(cef_char16_t* text) { delete[] text; }

}  // namespace

int ScopedApi::userfree_frees = 0;

cef_string_userfree_t UserFree(const std::string& utf8) {
  auto* s = new cef_string_t{};
  cef::Utf16 text = cef::Utf8ToUtf16(utf8);
  // The extra zeroed unit terminates the text and is not counted in length: "ab" allocates three
  // units and has length 2.
  s->str = new cef_char16_t[text.size() + 1]();
  std::copy(text.begin(), text.end(), s->str);
  s->length = text.size();
  s->dtor = &FreeUserFreeText;
  return s;
}

// An unknown handle gets a new empty list, because the map's operator[] inserts it.
std::vector<std::string>& ListOf(cef_string_list_t list) { return Lists()[list]; }

std::vector<std::unique_ptr<Message>>& CreatedMessages() {
  static std::vector<std::unique_ptr<Message>> messages;
  return messages;
}

ScopedApi::ScopedApi() {
  saved = cef::Api();
  userfree_frees = 0;
  cef::Exports& api = cef::Api();
  api.string_userfree_utf16_free = [](cef_string_userfree_t s) {
    ++userfree_frees;
    cef::Clear(s);
    delete s;
  };
  api.string_list_alloc = []() -> cef_string_list_t {
    // The int is allocated only for its unique address, which serves as the map key.
    auto* handle = new int(0);
    Lists()[handle];
    return handle;
  };
  api.string_list_append = [](cef_string_list_t list, const cef_string_t* value) {
    Lists()[list].push_back(cef::ToUtf8(value));
  };
  api.string_list_size = [](cef_string_list_t list) {
    return static_cast<int>(Lists()[list].size());
  };
  api.string_list_free = [](cef_string_list_t list) {
    Lists().erase(list);
    delete static_cast<int*>(list);
  };
  api.process_message_create = [](const cef_string_t* name) -> cef_process_message_t* {
    // The vector owns the message, and release only counts, so a test can still inspect it at zero
    // references. Growth moves the unique_ptr, not the message, so earlier pointers stay valid.
    CreatedMessages().push_back(std::make_unique<Message>());
    Message* m = CreatedMessages().back().get();
    m->name = cef::ToUtf8(name);
    return m->get();
  };
}

ScopedApi::~ScopedApi() {
  cef::Api() = saved;
  CreatedMessages().clear();
  Lists().clear();
}

CommandLine::CommandLine() {
  s.append_switch = [](cef_command_line_t* self, const cef_string_t* name) {
    // The cast relies on `s` being the first member of Object, so both share one address.
    reinterpret_cast<CommandLine*>(self)->appended.push_back("--" + cef::ToUtf8(name));
  };
  s.append_switch_with_value = [](cef_command_line_t* self, const cef_string_t* name,
                                  const cef_string_t* value) {
    reinterpret_cast<CommandLine*>(self)->appended.push_back("--" + cef::ToUtf8(name) + "=" +
                                                             cef::ToUtf8(value));
  };
  s.has_switch = [](cef_command_line_t* self, const cef_string_t* name) {
    auto* line = reinterpret_cast<CommandLine*>(self);
    for (const std::string& p : line->present) {
      // `present` holds bare names without dashes. Appended switches go to another list and are
      // not found here.
      if (p == cef::ToUtf8(name)) return 1;
    }
    return 0;
  };
}

ArgumentList::ArgumentList() {
  // Only booleans are stored; every other read finds nothing.
  s.get_size = [](cef_list_value_t* self) {
    return reinterpret_cast<ArgumentList*>(self)->message->bools.size();
  };
  s.get_type = [](cef_list_value_t* self, int index) {
    const auto& bools = reinterpret_cast<ArgumentList*>(self)->message->bools;
    return index >= 0 && static_cast<size_t>(index) < bools.size() ? VTYPE_BOOL : VTYPE_INVALID;
  };
  s.get_bool = [](cef_list_value_t* self, int index) {
    const auto& bools = reinterpret_cast<ArgumentList*>(self)->message->bools;
    return index >= 0 && static_cast<size_t>(index) < bools.size() ? bools[index] : 0;
  };
  s.get_int = [](cef_list_value_t*, int) { return 0; };
  s.get_string = [](cef_list_value_t*, int) -> cef_string_userfree_t { return nullptr; };
  s.set_bool = [](cef_list_value_t* self, int index, int value) {
    Message* m = reinterpret_cast<ArgumentList*>(self)->message;
    // Setting index 2 on an empty list makes three entries; 0 and 1 then read as booleans of value
    // 0.
    if (m->bools.size() <= static_cast<size_t>(index)) m->bools.resize(index + 1);
    m->bools[index] = value;
    return 1;
  };
}

Message::Message() {
  s.get_name = [](cef_process_message_t* self) {
    return UserFree(reinterpret_cast<Message*>(self)->name);
  };
  arguments.message = this;
  arguments.refs = 0;  // owned by the message; each get hands out one
  s.get_argument_list = [](cef_process_message_t* self) {
    ArgumentList& list = reinterpret_cast<Message*>(self)->arguments;
    // Once the client has released each list it got, the count is back at 0.
    ++list.refs;
    return list.get();
  };
}

}  // namespace fake
