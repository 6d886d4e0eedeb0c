// The process messages through the two ends, against a small fake of the
// engine's messages: each message of the table leaves the side that sends it
// with its name, for its target process, with the slots the other process
// expects (types and order), and reads back as sent; every reference the
// ends take is let go.
#include <climits>
#include <tuple>
#include <utility>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "client/browser/browser_process/process_messages.h"
#include "client/browser/render_process/process_messages.h"

namespace {

using comp::bridge::MessageRef;

// What a slot holds: its type and value, nothing for a slot never set.
using Slot = std::variant<std::monostate, bool, int, std::string>;
using Slots = std::vector<Slot>;

struct FakeMessage;
struct FakeList {
  cef_list_value_t t{};  // first: the engine's pointer leads back here
  FakeMessage* message = nullptr;
};

struct FakeMessage {
  cef_process_message_t t{};  // first, as above
  int refs = 1;               // the one process_message_create hands out
  int list_refs = 0;
  std::string name;
  Slots slots;
  bool has_list = true;
  FakeList list;

  FakeMessage() {
    list.message = this;
    t.base.size = sizeof(t);
    t.base.add_ref = [](cef_base_t* b) { ++Of(b)->refs; };
    t.base.release = [](cef_base_t* b) { return --Of(b)->refs == 0 ? 1 : 0; };
    t.get_name = [](cef_process_message_t* m) { return NewString(Of(m)->name); };
    t.get_argument_list = [](cef_process_message_t* m) -> cef_list_value_t* {
      FakeMessage* self = Of(m);
      if (!self->has_list) return nullptr;
      ++self->list_refs;
      return &self->list.t;
    };
    cef_list_value_t& l = list.t;
    l.base.size = sizeof(l);
    l.base.add_ref = [](cef_base_t* b) { ++OfList(b)->list_refs; };
    l.base.release = [](cef_base_t* b) { return --OfList(b)->list_refs == 0 ? 1 : 0; };
    l.set_bool = [](cef_list_value_t* self, int i, int v) { return Set(self, i, Slot(v != 0)); };
    l.set_int = [](cef_list_value_t* self, int i, int v) { return Set(self, i, Slot(v)); };
    l.set_string = [](cef_list_value_t* self, int i, const cef_string_t* v) {
      return Set(self, i, Slot(cef::ToUtf8(v)));
    };
    l.get_bool = [](cef_list_value_t* self, int i) {
      const bool* v = std::get_if<bool>(At(self, i));
      return v && *v ? 1 : 0;
    };
    l.get_int = [](cef_list_value_t* self, int i) {
      const int* v = std::get_if<int>(At(self, i));
      return v ? *v : 0;
    };
    l.get_string = [](cef_list_value_t* self, int i) -> cef_string_userfree_t {
      const std::string* v = std::get_if<std::string>(At(self, i));
      return v ? NewString(*v) : nullptr;
    };
  }
  FakeMessage(const FakeMessage&) = delete;
  FakeMessage& operator=(const FakeMessage&) = delete;

  static FakeMessage* Of(void* p) { return reinterpret_cast<FakeMessage*>(p); }
  static FakeMessage* OfList(void* p) { return reinterpret_cast<FakeList*>(p)->message; }
  // An engine-allocated string, freed by string_userfree_utf16_free.
  static cef_string_userfree_t NewString(const std::string& utf8) {
    auto* s = new cef_string_t{};
    cef::Assign(s, cef::Utf8ToUtf16(utf8));
    return s;
  }
  static int Set(cef_list_value_t* l, int i, Slot v) {
    Slots& slots = OfList(l)->slots;
    if (i < 0) return 0;
    if (slots.size() <= static_cast<size_t>(i)) slots.resize(i + 1);
    slots[i] = std::move(v);
    return 1;
  }
  static const Slot* At(cef_list_value_t* l, int i) {
    static const Slot kNone;
    const Slots& slots = OfList(l)->slots;
    return i >= 0 && static_cast<size_t>(i) < slots.size() ? &slots[i] : &kNone;
  }
};

// Read values as slots, to compare with what was sent.
Slot AsSlot(const cef::String& v) { return v.ToUtf8(); }
Slot AsSlot(int v) { return v; }
Slot AsSlot(bool v) { return v; }
template <typename Tuple>
Slots AsSlots(const Tuple& values) {
  return std::apply([](const auto&... v) { return Slots{AsSlot(v)...}; }, values);
}

// The messages the engine made for this test, and whether it makes any.
std::vector<std::unique_ptr<FakeMessage>> made;
bool make_messages = true;
bool make_lists = true;

struct FakeBrowser {
  cef_browser_t t{};
  int refs = 1;
  int answer = 1;
  std::vector<std::pair<cef_process_id_t, FakeMessage*>> sent;
  FakeBrowser() {
    t.base.size = sizeof(t);
    t.base.add_ref = [](cef_base_t* b) { ++Of(b)->refs; };
    t.base.release = [](cef_base_t* b) { return --Of(b)->refs == 0 ? 1 : 0; };
    t.send_process_message = [](cef_browser_t* b, cef_process_id_t target,
                                cef_process_message_t* m) {
      Of(b)->sent.emplace_back(target, FakeMessage::Of(m));
      m->base.release(&m->base);  // the engine takes over the reference
      return Of(b)->answer;
    };
  }
  static FakeBrowser* Of(void* p) { return reinterpret_cast<FakeBrowser*>(p); }
};

class ProcessMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = cef::Api();
    made.clear();
    make_messages = true;
    make_lists = true;
    cef::Api().string_userfree_utf16_free = [](cef_string_userfree_t s) {
      cef::Clear(s);
      delete s;
    };
    cef::Api().process_message_create = [](const cef_string_t* name) -> cef_process_message_t* {
      if (!make_messages) return nullptr;
      made.push_back(std::make_unique<FakeMessage>());
      made.back()->name = cef::ToUtf8(name);
      made.back()->has_list = make_lists;
      return &made.back()->t;
    };
  }
  void TearDown() override {
    for (const auto& m : made) {
      EXPECT_EQ(m->refs, 0) << m->name;
      EXPECT_EQ(m->list_refs, 0) << m->name;
    }
    made.clear();
    cef::Api() = saved_;
  }

  // Sends M from the process that sends it and reads it on the other side.
  template <typename M>
  void ExpectRoundTrip(const typename M::Arguments& values, const Slots& expected_slots) {
    SCOPED_TRACE(std::string(M::kName));
    FakeBrowser browser;
    bool sent = false;
    if constexpr (M::kTarget == PID_BROWSER) {
      sent = comp::RenderProcessEnd::Send<M>(&browser.t, values);
    } else {
      sent = comp::BrowserProcessEnd::Send<M>(&browser.t, values);
    }
    ASSERT_TRUE(sent);
    ASSERT_EQ(browser.sent.size(), 1u);
    EXPECT_EQ(browser.sent[0].first, M::kTarget);
    FakeMessage* message = browser.sent[0].second;
    EXPECT_EQ(message->name, std::string(M::kName));
    EXPECT_EQ(message->slots, expected_slots);
    if constexpr (M::kTarget == PID_BROWSER) {
      EXPECT_EQ(AsSlots(comp::BrowserProcessEnd::Read<M>(&message->list.t)), expected_slots);
    } else {
      EXPECT_EQ(AsSlots(comp::RenderProcessEnd::Read<M>(&message->list.t)), expected_slots);
    }
    EXPECT_EQ(AsSlots(values), expected_slots);
    EXPECT_EQ(browser.refs, 1);
  }

 private:
  cef::Exports saved_;
};

cef::String S(const std::string& utf8) { return cef::String::FromUtf8(utf8); }

TEST_F(ProcessMessagesTest, EveryMessageCarriesItsSlotsToTheOtherProcess) {
  namespace b = comp::bridge;
  const std::string text = "\"h\xc3\xa9llo\" \xf0\x9f\x8e\xae";  // quotes, accents, astral
  // Page callback ids wrap around past the largest 32-bit value.
  ExpectRoundTrip<b::CallCppFunction>({S("ShowMessageBox"), S(text), INT_MIN},
                                      {std::string("ShowMessageBox"), text, INT_MIN});
  ExpectRoundTrip<b::ExecuteCppCallback>({S("{\"a\":1}"), 7}, {std::string("{\"a\":1}"), 7});
  ExpectRoundTrip<b::FocusedNodeChanged>({true}, {true});
  ExpectRoundTrip<b::FocusedNodeChanged>({false}, {false});
  ExpectRoundTrip<b::ExecuteJsCallback>({INT_MAX, true, S(text)}, {INT_MAX, true, text});
  ExpectRoundTrip<b::ExecuteJsCallback>({0, false, S("")}, {0, false, std::string()});
  // Frame id -1: the main frame.
  ExpectRoundTrip<b::CallJsFunction>({S("f"), S("[1]"), 3, -1}, {std::string("f"), "[1]", 3, -1});
  ExpectRoundTrip<b::SetAudioMuted>({true}, {true});
}

TEST_F(ProcessMessagesTest, NothingIsSentWithoutABrowserAMessageOrItsList) {
  // Cases: no browser; the engine makes no message; a message without an
  // argument list; the engine refuses to send. Each says false.
  struct Case {
    const char* what;
    bool has_browser, messages, lists;
    int answer;
    size_t sent;
  };
  for (const Case& c :
       {Case{"no browser", false, true, true, 1, 0}, Case{"no message", true, false, true, 1, 0},
        Case{"no list", true, true, false, 1, 0}, Case{"refused", true, true, true, 0, 1}}) {
    SCOPED_TRACE(c.what);
    make_messages = c.messages;
    make_lists = c.lists;
    FakeBrowser browser;
    browser.answer = c.answer;
    cef_browser_t* target = c.has_browser ? &browser.t : nullptr;
    EXPECT_FALSE(comp::BrowserProcessEnd::Send<comp::bridge::SetAudioMuted>(target, {true}));
    EXPECT_FALSE(comp::RenderProcessEnd::Send<comp::bridge::FocusedNodeChanged>(target, {true}));
    EXPECT_EQ(browser.sent.size(), 2 * c.sent);
    // Made apart from its sending, a message says whether it could be made.
    const MessageRef message =
        comp::RenderProcessEnd::Make<comp::bridge::CallCppFunction>({S("f"), S("{}"), 1});
    EXPECT_EQ(static_cast<bool>(message), c.messages && c.lists);
  }
}

TEST_F(ProcessMessagesTest, SlotsNeverSetReadAsEmptyValues) {
  // A message of another build or a hostile renderer: missing slots read as
  // "", 0 and false rather than failing.
  FakeMessage message;
  message.refs = 0;
  // The name's slot never set, an int where the parameters' text belongs,
  // no callback id.
  message.slots = {Slot(), Slot(5)};
  const auto [name, params, id] =
      comp::BrowserProcessEnd::Read<comp::bridge::CallCppFunction>(&message.list.t);
  EXPECT_TRUE(name.empty());
  EXPECT_TRUE(params.empty());
  EXPECT_EQ(id, 0);
  const auto [editable] =
      comp::BrowserProcessEnd::Read<comp::bridge::FocusedNodeChanged>(&message.list.t);
  EXPECT_FALSE(editable);
}

}  // namespace
