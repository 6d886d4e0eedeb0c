// The event handler against small fakes of the engine's structures: the
// browser list, the count, posted and synchronous events, the fixed policies
// and the reference discipline (every fake ends with no reference left).
#include <atomic>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "client/browser/browser_process/browser_counter.h"
#include "client/browser/browser_process/browser_handler.h"
#include "client/browser/cef/exports.h"
#include "client/browser/common/client_app.h"
#include "kit/base/thread_check.h"
#include "tests/lib/testkit/fake_loop.h"

namespace {

using comp::BrowserHandler;
using comp::BrowserRef;
using comp::FrameRef;

// A C structure of the engine with a reference count the test can read. The count only moves,
// nothing is ever deleted, so a fake can live on the test's stack and still be checked after the
// handler has let go. It is atomic because tests call in from other threads than the UI one.
template <typename Struct>
struct Fake {
  // Must stay the first member: Of() turns a pointer to the structure, or to its base, straight
  // back into the Fake around it.
  Struct t{};
  std::atomic<int> refs{0};
  Fake() {
    // The size of the whole structure, not of the base alone, as the engine's C interface expects
    // in this field.
    t.base.size = sizeof(Struct);
    // The lambdas here and in the other fakes capture nothing, because only such lambdas convert
    // to the plain function pointers of the C tables. State is therefore found again through the
    // object pointer.
    t.base.add_ref = [](cef_base_t* b) { Of(b)->refs++; };
    // Answers 1 when the last reference goes, as the engine does, but frees nothing. One release
    // too many leaves -1, which a final check for zero also catches.
    t.base.release = [](cef_base_t* b) { return --Of(b)->refs == 0 ? 1 : 0; };
    t.base.has_one_ref = [](cef_base_t* b) { return Of(b)->refs == 1 ? 1 : 0; };
  }
  static Fake* Of(void* p) { return reinterpret_cast<Fake*>(p); }
  // A reference for the receiver, as the engine gives with every argument.
  Struct* Give() {
    // Counted before the pointer leaves, so the receiver owes exactly one release. Tests pass
    // Give() for arguments the handler takes over and a plain address where no reference changes
    // hands.
    refs++;
    return &t;
  }
};

// Records the values passed to was_hidden in order: 1 for hidden, 0 for shown again. The Fake is
// the first member, so a pointer to the structure is also a pointer to the FakeHost, and Self()
// relies on that.
struct FakeHost {
  Fake<cef_browser_host_t> f;
  std::vector<int> hidden;
  FakeHost() {
    f.t.was_hidden = [](cef_browser_host_t* s, int h) { Self(s)->hidden.push_back(h); };
  }
  static FakeHost* Self(void* s) { return reinterpret_cast<FakeHost*>(s); }
};

// Collects the addresses loaded into the frame, in order, so a test can tell one load from a
// repeated one. The cast in load_url needs the Fake as first member.
struct FakeFrame {
  Fake<cef_frame_t> f;
  std::vector<std::string> loaded;
  FakeFrame() {
    f.t.load_url = [](cef_frame_t* s, const cef_string_t* url) {
      reinterpret_cast<FakeFrame*>(s)->loaded.push_back(cef::ToUtf8(url));
    };
  }
};

// A browser with its host and main frame built in. The handler tells browsers apart by the
// identifier through is_same, so two fakes need different ids to count as two browsers.
struct FakeBrowser {
  Fake<cef_browser_t> f;
  int id;
  int reloads = 0;
  FakeHost host;
  FakeFrame main;
  explicit FakeBrowser(int browser_id) : id(browser_id) {
    // Both getters give a new reference on each call. If the handler forgets to release a host or
    // frame it asked for, Refs() stays above zero.
    f.t.get_host = [](cef_browser_t* s) { return Self(s)->host.f.Give(); };
    f.t.get_main_frame = [](cef_browser_t* s) { return Self(s)->main.f.Give(); };
    f.t.get_identifier = [](cef_browser_t* s) { return Self(s)->id; };
    f.t.reload = [](cef_browser_t* s) { Self(s)->reloads++; };
    f.t.is_same = [](cef_browser_t* s, cef_browser_t* that) {
      // The comparison comes first because the second browser's reference is given up in the next
      // step.
      const bool same = Self(s)->id == Self(that)->id;
      that->base.release(&that->base);  // the engine takes over that reference
      return same ? 1 : 0;
    };
  }
  static FakeBrowser* Self(void* s) { return reinterpret_cast<FakeBrowser*>(s); }
  // Adds the browser, its host and its main frame, so one check at the end of a test covers the
  // references taken through the getters too.
  int Refs() const { return f.refs + host.f.refs + main.f.refs; }
};

// The test body plays the UI thread. Work the handler posts there waits until Drain(), so a test
// can look at the state between an engine notice and the moment the UI side hears of it.
class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal check: without a registered UI thread the test body is not run at all.
    ASSERT_TRUE(ui_.registered());
    // The fakes return strings made with new, so the engine's free function is replaced by one
    // that matches: first the characters, then the structure itself.
    cef::Api().string_userfree_utf16_free = [](cef_string_userfree_t s) {
      cef::Clear(s);
      delete s;
    };
    // The start value is kept so that Count() gives the change since the test began. It can be
    // negative, as when three closes follow two creations.
    count_before_ = browsers_.BrowserCount();
  }
  // Runs what a test left in the queue while the counter and the thread still exist.
  void TearDown() override { Drain(); }
  void Drain() { ui_.loop().Drain(); }
  int Count() const { return browsers_.BrowserCount() - count_before_; }
  // A handler of the off-screen mode, the manager's initial one.
  cef::Ref<BrowserHandler> NewHandler(bool off_screen_rendering = true) {
    // The caller gets the only reference made here. With NewHandler()->ShareClient() it goes at
    // the end of the statement, and the client's reference alone keeps the handler alive.
    return cef::New<BrowserHandler>(browsers_, off_screen_rendering);
  }

  // Outlives the UI thread's queue, whose tasks count into it.
  comp::BrowserCounter browsers_;
  // The UI thread of the test, its queue drained by hand.
  testkit::FakeKitThread ui_;
  int count_before_ = 0;
};

// The engine's side of one handler: its client and handler tables.
struct Engine {
  // One reference, taken over from ShareClient(). There is no destructor to give it back, so each
  // test calls Release() itself, and the pointer must not be used after that.
  cef_client_t* client;
  explicit Engine(cef_client_t* c) : client(c) {}
  // The getter returns a reference of its own, which the caller has to release; Created() and
  // Closed() do so after their one call.
  cef_life_span_handler_t* LifeSpan() { return client->get_life_span_handler(client); }
  void Created(FakeBrowser& b) {
    auto* t = LifeSpan();
    // Runs the handler's notice on the calling thread. What it posts to the UI thread happens
    // later, at the next Drain().
    t->on_after_created(t, b.f.Give());
    t->base.release(&t->base);
  }
  void Closed(FakeBrowser& b) {
    auto* t = LifeSpan();
    // The browser comes with a fresh reference here as well, separate from the one the handler may
    // still hold since the creation.
    t->on_before_close(t, b.f.Give());
    t->base.release(&t->base);
  }
  // Stands for the engine dropping its last reference. If the test holds no Ref to the handler,
  // only queued tasks can still keep it alive.
  void Release() { client->base.release(&client->base); }
};

// Writes the calls it gets as short texts in one list, so a test compares what was called, with
// which values and in which order at once. The overrides with an empty body leave no trace, and a
// test cannot conclude from the list that they were not called.
struct RecordingDelegate : BrowserHandler::HandlerDelegate {
  std::vector<std::string> calls;
  // The answer of OnBeforePopup: true accepts the target, false declines it. It declines unless a
  // test says otherwise.
  bool popup_answer = false;
  void UpdateWindowPos() override { calls.push_back("UpdateWindowPos"); }
  void OnBeforeContextMenu(BrowserRef, FrameRef, cef_context_menu_params_t*,
                           cef_menu_model_t*) override {
    calls.push_back("OnBeforeContextMenu");
  }
  // Answers true without a record.
  bool OnContextMenuCommand(BrowserRef, FrameRef, cef_context_menu_params_t*, int,
                            cef_event_flags_t) override {
    return true;
  }
  void OnAddressChange(BrowserRef, FrameRef, const cef::String&) override {}
  void OnTitleChange(BrowserRef, const cef::String&) override {}
  void OnLoadingStateChange(BrowserRef, bool, bool, bool) override {}
  void OnLoadStart(BrowserRef, FrameRef) override {}
  void OnLoadEnd(BrowserRef, FrameRef, int status) override {
    calls.push_back("OnLoadEnd " + std::to_string(status));
  }
  void OnLoadError(BrowserRef, FrameRef, cef_errorcode_t code, const cef::String&,
                   const cef::String& url) override {
    // The code is written as a number, so values with no name in the engine's enumeration can be
    // compared too.
    calls.push_back("OnLoadError " + std::to_string(code) + " " + url.ToUtf8());
  }
  bool OnBeforePopup(BrowserRef, FrameRef, const cef::String& url, const cef::String&,
                     cef_window_open_disposition_t, bool, const cef_popup_features_t&,
                     cef_window_info_t*, cef_client_t**, cef_browser_settings_t*, int*) override {
    calls.push_back("OnBeforePopup " + url.ToUtf8());
    return popup_answer;
  }
  bool OnAfterCreated(BrowserRef b) override {
    // Uses the identifier, so the text for FakeBrowser b1(1) is "OnAfterCreated 1".
    calls.push_back("OnAfterCreated " + std::to_string(b->get_identifier(b.get())));
    return true;
  }
  void OnBeforeClose(BrowserRef b) override {
    calls.push_back("OnBeforeClose " + std::to_string(b->get_identifier(b.get())));
  }
  bool OnBeforeBrowse(BrowserRef, FrameRef, cef::Ref<cef_request_t> r, bool redirect) override {
    // The address comes from the request that is passed in, so the text shows which address the
    // handler put to the delegate. The string from get_url belongs to the caller and has to be
    // freed.
    calls.push_back(std::string(redirect ? "browse redirect " : "browse ") +
                    cef::TakeUtf8(r->get_url(r.get())));
    // True stops the navigation, which is why on_before_browse answers 1 in the test even where
    // the delegate was asked.
    return true;
  }
  void OnRenderProcessTerminated(BrowserRef, cef_termination_status_t) override {}
  void OnCertificateRefused(BrowserRef, cef_errorcode_t code, const cef::String& url) override {
    calls.push_back("OnCertificateRefused " + std::to_string(code) + " " + url.ToUtf8());
  }
  void OnBeforeDownload(BrowserRef, cef::Ref<cef_download_item_t>, const cef::String&,
                        cef::Ref<cef_before_download_callback_t>) override {}
  void OnDownloadUpdated(BrowserRef, cef::Ref<cef_download_item_t>,
                         cef::Ref<cef_download_item_callback_t>) override {}
  bool OnFileDialog(BrowserRef, cef_file_dialog_mode_t, const cef::String&, const cef::String&,
                    cef_string_list_t, int, cef::Ref<cef_file_dialog_callback_t>) override {
    return false;
  }
  bool OnExecuteNativeFunction(const cef::String& name, const cef::String& params, int id,
                               BrowserRef b) override {
    // Name, parameters, call id and browser id in that order: the call ShowMessageBox with "hi"
    // and id 5 from browser 7 gives: native ShowMessageBox "hi" 5 7.
    calls.push_back("native " + name.ToUtf8() + " " + params.ToUtf8() + " " + std::to_string(id) +
                    " " + std::to_string(b->get_identifier(b.get())));
    return true;
  }
  bool OnExecuteNativeCallback(int id, const cef::String& json) override {
    calls.push_back("callback " + std::to_string(id) + " " + json.ToUtf8());
    return true;
  }
};

// The count must be right even if nobody but the queue still holds the handler. If the counting
// depended on the control's reference or on the engine's, browsers would be lost or stay counted
// for good.
TEST_F(HandlerTest, CountFollowsEveryBrowserEvenWhenTheEngineDropsTheHandlerFirst) {
  FakeBrowser b1(1), b2(2);
  Engine engine(NewHandler()->ShareClient());  // the control let go at once
  // Engine threads: the creation notices, then the closing notices, then the
  // engine's last reference, all before the UI thread ran anything.
  std::thread([&] {
    // Joined before the Drain() below, so both notices are surely posted from another thread
    // before the first of them is handled.
    engine.Created(b1);
    engine.Created(b2);
  }).join();
  Drain();
  EXPECT_EQ(Count(), 2);
  std::thread([&] {
    // The closes come in the reverse order of the creations, and the engine's reference goes right
    // behind them. The two closing tasks then run with neither the test nor the engine holding the
    // handler.
    engine.Closed(b2);
    engine.Closed(b1);
    engine.Release();
  }).join();
  Drain();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(b1.Refs() + b2.Refs(), 0);
}

#if defined(ORVEL_THREAD_CHECKS)
// A thread rule broken ends the process and names the function: an engine
// answer off its engine thread (as the engine reports it), a UI-thread
// counter from another thread.
TEST_F(HandlerTest, ThreadRulesEndTheProcessWhenBroken) {
  // In this style the child process runs the test again from the start instead of going on from a
  // copy of a process that may have several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeBrowser b(1);
  Engine engine(NewHandler()->ShareClient());
  // Says no for each thread asked about, so even the right call looks as if it came from the wrong
  // thread.
  cef::Api().currently_on = [](cef_thread_id_t) { return 0; };
  // The statement runs in the child process. Neither the browser's references nor the count change
  // in this one, so the real creation below starts from zero.
  EXPECT_DEATH(engine.Created(b), "OnAfterCreated must run on engine TID_UI");
  // Now says yes for TID_UI and no for the other engine threads, so the same notice passes the
  // check.
  cef::Api().currently_on = [](cef_thread_id_t id) { return id == TID_UI ? 1 : 0; };
  engine.Created(b);  // on its thread: no complaint
  // The function table is shared through cef::Api(), so the fake answer is taken out again once it
  // has served.
  cef::Api().currently_on = nullptr;
  Drain();
  EXPECT_EQ(Count(), 1);
  // The counter belongs to the test's own UI thread, so a new thread is enough to break the rule.
  EXPECT_DEATH(std::thread([this] { browsers_.BrowserClosing(); }).join(),
               "BrowserClosing must run on base::kUiThread");
  engine.Closed(b);
  engine.Release();
  Drain();
  EXPECT_EQ(b.Refs(), 0);
}
#endif

// The handler keeps its browsers as a stack of sorts: the newest is the current one, and when it
// closes the one before it is shown and reloaded.
TEST_F(HandlerTest, SecondBrowserHidesTheFirstAndItsCloseBringsTheFirstBack) {
  FakeBrowser b1(1), b2(2), stranger(9);
  RecordingDelegate delegate;
  {
    cef::Ref<BrowserHandler> handler = NewHandler();
    handler->SetHandlerDelegate(&delegate);
    Engine engine(handler->ShareClient());
    // Counts the runs of the callback queued below: one after b1, still one after b2.
    int after_created_runs = 0;
    (void)handler->QueueAfterCreated([&] { ++after_created_runs; });
    engine.Created(b1);
    Drain();
    // Compares addresses: the handler must hold the very structure it was given.
    EXPECT_EQ(handler->GetBrowser().get(), &b1.f.t);
    EXPECT_EQ(after_created_runs, 1);
    engine.Created(b2);
    Drain();
    EXPECT_EQ(after_created_runs, 1);  // ran once, at the first creation
    // One call with 1: the first browser was hidden when the second one came.
    EXPECT_EQ(b1.host.hidden, std::vector<int>{1});
    EXPECT_EQ(handler->GetBrowser().get(), &b2.f.t);
    EXPECT_EQ(Count(), 2);

    engine.Closed(stranger);  // not in the list: counted and reported all the same
    Drain();
    EXPECT_EQ(Count(), 1);
    // The count fell from 2 to 1, yet the current browser stays: a close for an unknown browser
    // must not remove a known one.
    EXPECT_EQ(handler->GetBrowser().get(), &b2.f.t);

    engine.Closed(b2);
    Drain();
    EXPECT_EQ(handler->GetBrowser().get(), &b1.f.t);
    // Hidden once and shown once. With the single reload below, this shows the return to b1
    // happened exactly one time.
    EXPECT_EQ(b1.host.hidden, (std::vector<int>{1, 0}));
    EXPECT_EQ(b1.reloads, 1);
    engine.Closed(b1);
    Drain();
    EXPECT_FALSE(handler->GetBrowser());
    EXPECT_EQ(Count(), -1);  // three close notices for two creations
    // Done before the handler goes, so nothing still queued reports to the delegate after the list
    // is complete.
    handler->SetHandlerDelegate(nullptr);
    engine.Release();
  }
  // The handler's own reference went with the block above; this runs what its end may have left in
  // the queue.
  Drain();
  // The handler is of the off-screen mode here, so no UpdateWindowPos.
  EXPECT_EQ(delegate.calls,
            (std::vector<std::string>{"OnAfterCreated 1", "OnAfterCreated 2", "OnBeforeClose 9",
                                      "OnBeforeClose 2", "OnBeforeClose 1"}));
  EXPECT_EQ(b1.Refs() + b2.Refs() + stranger.Refs(), 0);
}

// Two handlers with different counters run side by side, so a count kept in one shared place would
// show 2 in one of them.
TEST_F(HandlerTest, EachHandlerCountsIntoTheCounterItIsGivenAndPlacesWindowsOnlyWhenWindowed) {
  // Cases: the mode the handler is given (a windowed browser is placed at
  // its control once made; an off-screen one has no window to place).
  for (bool off_screen : {false, true}) {
    SCOPED_TRACE(off_screen ? "off-screen" : "windowed");
    // Made anew in each round. It must outlive the tasks that count into it, hence the Drain() at
    // the end of the round.
    comp::BrowserCounter other;
    FakeBrowser b1(1), b2(2);
    RecordingDelegate delegate;
    cef::Ref<BrowserHandler> mine = NewHandler(off_screen);
    cef::Ref<BrowserHandler> theirs = cef::New<BrowserHandler>(other, off_screen);
    mine->SetHandlerDelegate(&delegate);
    Engine mine_engine(mine->ShareClient()), their_engine(theirs->ShareClient());
    mine_engine.Created(b1);
    their_engine.Created(b2);
    Drain();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(other.BrowserCount(), 1);
    // The creation is reported first and the placing follows it, and only in the windowed round.
    std::vector<std::string> expected{"OnAfterCreated 1"};
    if (!off_screen) expected.push_back("UpdateWindowPos");
    EXPECT_EQ(delegate.calls, expected);
    // Notes a close that has been asked for. The closing notice of b2 must both lower the count
    // and settle this request, so that ClosingBrowsers() is back at 0.
    other.BrowserClosing();
    their_engine.Closed(b2);
    mine_engine.Closed(b1);
    Drain();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(other.BrowserCount(), 0);
    EXPECT_EQ(other.ClosingBrowsers(), 0);  // the close asked for has come
    mine->SetHandlerDelegate(nullptr);
    mine_engine.Release();
    their_engine.Release();
    Drain();
    EXPECT_EQ(b1.Refs() + b2.Refs(), 0);
  }
}

// The first load must not wait for the UI thread. These checks therefore come straight after
// Created(), with no Drain() between.
TEST_F(HandlerTest, FirstAddressLoadsAsTheEngineMakesTheBrowser) {
  // Cases: the last address set before the creation, loaded on the engine's
  // thread before any UI task ran; one dropped before it loads nothing; after
  // the creation none is taken (the caller queues its load instead).
  struct Case {
    std::vector<std::string> set;
    bool dropped;
    std::vector<std::string> loaded;
  };
  // The first case sets a and then b, and only b is loaded. The second sets a and drops it, and
  // the third sets nothing, so both load nothing.
  for (const Case& c : {Case{{"http://a/", "http://b/"}, false, {"http://b/"}},
                        Case{{"http://a/"}, true, {}}, Case{{}, false, {}}}) {
    FakeBrowser b1(1), b2(2);
    cef::Ref<BrowserHandler> handler = NewHandler();
    Engine engine(handler->ShareClient());
    for (const std::string& url : c.set) {
      // True means the address was taken and will be loaded at the creation.
      EXPECT_TRUE(handler->SetFirstAddress(cef::String::FromUtf8(url)));
    }
    if (c.dropped) handler->DropFirstAddress();
    engine.Created(b1);
    EXPECT_EQ(b1.main.loaded, c.loaded);
    EXPECT_FALSE(handler->GetBrowser());  // the UI has not heard of it yet
    // False although the UI side knows no browser yet: what counts is that the engine has made it.
    // Taking the address here would lose it, as no first creation follows.
    EXPECT_FALSE(handler->SetFirstAddress(cef::String::FromUtf8("http://late/")));
    engine.Created(b2);
    Drain();
    // Still the same list after the queue has run, so the address is not loaded a second time from
    // the UI side.
    EXPECT_EQ(b1.main.loaded, c.loaded);
    // The second browser of the same handler gets no first address; it was used up by the first.
    EXPECT_TRUE(b2.main.loaded.empty());
    engine.Closed(b2);
    engine.Closed(b1);
    Drain();
    engine.Release();
    handler.reset();
    Drain();
    EXPECT_EQ(b1.Refs() + b2.Refs(), 0);
  }
}

// ---- Process messages ------------------------------------------------------

struct FakeList {
  // First member for the cast in Self().
  Fake<cef_list_value_t> f;
  // Typed like the arguments of a real message. A read with the wrong type or past the end throws,
  // rather than returning a default that would hide a mix-up of positions.
  std::vector<std::variant<bool, int, std::string>> values;
  FakeList() {
    f.t.get_bool = [](cef_list_value_t* s, int i) {
      return std::get<bool>(Self(s)->values.at(i)) ? 1 : 0;
    };
    f.t.get_int = [](cef_list_value_t* s, int i) { return std::get<int>(Self(s)->values.at(i)); };
    f.t.get_string = [](cef_list_value_t* s, int i) {
      // Handed to the caller, who frees it through the function set in SetUp(); that is why it is
      // made with new.
      auto* out = new cef_string_t{};
      cef::Assign(out, cef::Utf8ToUtf16(std::get<std::string>(Self(s)->values.at(i))));
      return out;
    };
  }
  static FakeList* Self(void* s) { return reinterpret_cast<FakeList*>(s); }
};

// The message and its argument list count their references apart, as the handler gets them by
// separate calls. The final checks add both.
struct FakeMessage {
  Fake<cef_process_message_t> f;
  std::string name;
  FakeList args;
  FakeMessage(std::string n, std::vector<std::variant<bool, int, std::string>> values)
      : name(std::move(n)) {
    args.values = std::move(values);
    f.t.get_name = [](cef_process_message_t* s) {
      auto* out = new cef_string_t{};
      cef::Assign(out, cef::Utf8ToUtf16(Self(s)->name));
      return out;
    };
    f.t.get_argument_list = [](cef_process_message_t* s) { return Self(s)->args.f.Give(); };
  }
  static FakeMessage* Self(void* s) { return reinterpret_cast<FakeMessage*>(s); }
};

// The answer tells the engine whether the message was handled, and it does not always match what
// was done. The table fixes each pair, so a change to either one shows.
TEST_F(HandlerTest, ProcessMessagesFollowTheTableWithAndWithoutDelegate) {
  FakeBrowser b(7);
  RecordingDelegate delegate;
  cef::Ref<BrowserHandler> handler = NewHandler();
  Engine engine(handler->ShareClient());
  // Each send gives a new reference to the browser and to the message, so one message object can
  // serve several rows.
  auto send = [&](FakeMessage& m) {
    return engine.client->on_process_message_received(engine.client, b.f.Give(), PID_RENDERER,
                                                      m.f.Give());
  };
  FakeMessage focus("FocusedNodeChanged", {true});
  // Function name, parameters as JSON text, call id.
  FakeMessage call("CallCppFunction", {std::string("ShowMessageBox"), std::string("\"hi\""), 5});
  // Here the text comes first and the id second, while the delegate is called with the id first.
  FakeMessage result("ExecuteCppCallback", {std::string("{\"a\":1}"), 3});
  FakeMessage other("SomethingElse", {});
  const struct {
    FakeMessage* message;
    bool with_delegate;
    int answer;
    const char* delegate_call;  // nullptr: none
  } cases[] = {
      {&focus, false, 1, nullptr},
      {&call, false, 1, nullptr},  // answered true even with no delegate
      {&result, false, 0, nullptr},
      {&other, false, 0, nullptr},
      {&call, true, 1, "native ShowMessageBox \"hi\" 5 7"},
      {&result, true, 0, "callback 3 {\"a\":1}"},  // acted on, answered false
      {&other, true, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message->name);
    // One delegate serves the whole table, so the calls of the row before must go first.
    delegate.calls.clear();
    handler->SetHandlerDelegate(c.with_delegate ? &delegate : nullptr);
    EXPECT_EQ(send(*c.message), c.answer);
    EXPECT_EQ(delegate.calls, c.delegate_call ? std::vector<std::string>{c.delegate_call}
                                              : std::vector<std::string>{});
  }
  // Set by the first row and still true after the other six messages: only a focus report changes
  // it, and it needs no delegate.
  EXPECT_TRUE(handler->IsFocusedNodeEditable());
  handler->SetHandlerDelegate(nullptr);
  engine.Release();
  handler.reset();
  for (FakeMessage* m : {&focus, &call, &result, &other}) {
    EXPECT_EQ(m->f.refs + m->args.f.refs, 0) << m->name;
  }
  EXPECT_EQ(b.Refs(), 0);
}

// Backspace would take the page back in its history, so it is stopped unless the user is typing in
// a field. The answer 1 means the key ends here, 0 lets the engine go on with it.
TEST_F(HandlerTest, HistoryKeysStopHereUnlessThePageReportedAnEditableFocus) {
  FakeBrowser b(7);
  cef::Ref<BrowserHandler> handler = NewHandler();
  Engine engine(handler->ShareClient());
  auto* keys = engine.client->get_keyboard_handler(engine.client);
  auto pre_key = [&](int key) {
    // Zeroed first, so only the type and the key code can decide the answer.
    cef_key_event_t e{};
    e.type = KEYEVENT_RAWKEYDOWN;
    e.windows_key_code = key;
    int shortcut = 0;
    return keys->on_pre_key_event(keys, b.f.Give(), &e, nullptr, &shortcut);
  };
  EXPECT_EQ(pre_key(0x08), 1) << "Backspace on the page";
  // An ordinary key passes, whatever the focus.
  EXPECT_EQ(pre_key('A'), 0);
  FakeMessage focus("FocusedNodeChanged", {true});
  // Brings the report in by the same path as the page side does; the handler remembers it for the
  // keys that follow.
  engine.client->on_process_message_received(engine.client, b.f.Give(), PID_RENDERER,
                                             focus.f.Give());
  EXPECT_EQ(pre_key(0x08), 0) << "Backspace in a field the page side reported";
  // Stopped although the focus is still editable: this key has no use in a text field.
  EXPECT_EQ(pre_key(0xA6), 1) << "the keyboard's back key";
  keys->base.release(&keys->base);
  engine.Release();
  handler.reset();
  EXPECT_EQ(b.Refs() + focus.f.refs + focus.args.f.refs, 0);
}

// ---- Popups -----------------------------------------------------------------

TEST_F(HandlerTest, PopupsNeverOpenAWindowAndLoadInPlaceOnlyWhenAllowed) {
  // Each row is answered with 1, which tells the engine to open no popup. What differs is whether
  // the target is loaded into the current browser instead. The rows with refused schemes use an
  // accepting delegate or none, so the refusal is the handler's own.
  const struct {
    const char* what;
    bool has_current;
    const char* target;
    int delegate;  // 0 none, 1 accepts, 2 declines
    bool loads;
  } cases[] = {
      {"no delegate (dev tools): into itself", true, "http://a/p", 0, true},
      {"the hook accepts", true, "http://a/p", 1, true},
      {"the hook declines", true, "http://a/p", 2, false},
      {"empty target", true, "", 1, false},
      {"no browser yet", false, "http://a/p", 1, false},
      {"script in the top page's origin", true, "javascript:alert(1)", 1, false},
      {"local files", true, "file:///C:/windows/", 1, false},
      {"the engine's own pages", true, "chrome://crash", 0, false},
      {"another scheme", true, "mailto:a@b", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBrowser b(1);
    RecordingDelegate delegate;
    // Only the value 1 accepts. With 2 the delegate is set but answers false, and with 0 it is not
    // set at all.
    delegate.popup_answer = c.delegate == 1;
    // The engine hands over the opener's client with a reference of its own.
    Fake<cef_client_t> opener_client;
    {
      cef::Ref<BrowserHandler> handler = NewHandler();
      if (c.delegate) handler->SetHandlerDelegate(&delegate);
      Engine engine(handler->ShareClient());
      // Without this step the handler has been told of no browser, so an accepted target has
      // nowhere to load.
      if (c.has_current) {
        engine.Created(b);
        Drain();
      }
      cef::String target = cef::String::FromUtf8(c.target);
      cef::String no_name;
      cef_popup_features_t features{};
      cef_window_info_t info{};
      cef_browser_settings_t settings{};
      // The handler may replace this pointer. It has to release the reference it finds there and
      // leave null, which the two checks on the client below cover.
      cef_client_t* popup_client = opener_client.Give();
      int no_js = 0;
      auto* ls = engine.LifeSpan();
      EXPECT_EQ(ls->on_before_popup(ls, b.f.Give(), b.main.f.Give(), target.get(), no_name.get(),
                                    WOD_NEW_FOREGROUND_TAB, 0, &features, &info, &popup_client,
                                    &settings, &no_js),
                1);
      ls->base.release(&ls->base);
      // Counts the loads into the opener's main frame: one if the row allows it, otherwise none.
      EXPECT_EQ(b.main.loaded.size(), c.loads ? 1u : 0u);
      EXPECT_EQ(popup_client, nullptr);
      handler->SetHandlerDelegate(nullptr);
      // No close notice was sent for the browser, so the reference the handler keeps to it must go
      // with the handler itself.
      engine.Release();
    }
    Drain();
    EXPECT_EQ(b.Refs(), 0);
    EXPECT_EQ(opener_client.refs, 0) << "the popup's client reference was kept";
  }
}

// ---- Fixed policies -----------------------------------------------------------

struct FakeRequestCallback {
  // Keeps the answers given through the callback, 1 for allowed and 0 for refused, so a missing or
  // double answer shows as well as a wrong one.
  Fake<cef_request_callback_t> f;
  std::vector<int> answers;
  FakeRequestCallback() {
    f.t.cont = [](cef_request_callback_t* s, int allow) {
      reinterpret_cast<FakeRequestCallback*>(s)->answers.push_back(allow);
    };
  }
};

// Decisions the handler takes alone: no delegate is set, and nothing waits for the queue.
TEST_F(HandlerTest, QuotaDialogsAndConsoleFollowTheFixedPolicies) {
  FakeBrowser b(1);
  cef::Ref<BrowserHandler> handler = NewHandler();
  Engine engine(handler->ShareClient());
  cef::String origin = cef::String::FromUtf8("http://a/");
  FakeRequestCallback quota;
  auto* request = engine.client->get_request_handler(engine.client);
  // The last size allowed and the first one refused: 20 * 1024 * 1024 = 20971520 bytes gets the
  // answer 1, one byte more gets 0. Both calls return 1, since the decision goes through the
  // callback.
  for (int64_t bytes : {int64_t{20971520}, int64_t{20971521}}) {
    EXPECT_EQ(request->on_quota_request(request, b.f.Give(), origin.get(), bytes, quota.f.Give()),
              1);
  }
  request->base.release(&request->base);
  EXPECT_EQ(quota.answers, (std::vector<int>{1, 0}));

  auto* dialogs = engine.client->get_jsdialog_handler(engine.client);
  for (cef_jsdialog_type_t type : {JSDIALOGTYPE_ALERT, JSDIALOGTYPE_CONFIRM, JSDIALOGTYPE_PROMPT}) {
    // Reset for each type, so a value left by the dialog before cannot pass for this one's.
    // Returning 0 with this set to 1 makes the engine drop the dialog without showing it.
    int suppress = 0;
    EXPECT_EQ(dialogs->on_jsdialog(dialogs, b.f.Give(), origin.get(), origin.get(), type,
                                   origin.get(), origin.get(), nullptr, &suppress),
              0);
    EXPECT_EQ(suppress, 1);
  }
  dialogs->base.release(&dialogs->base);

  auto* display = engine.client->get_display_handler(engine.client);
  // The answer 1 keeps the message out of the engine's own console output.
  EXPECT_EQ(display->on_console_message(display, b.f.Give(), origin.get(), origin.get(), 3), 1);
  display->base.release(&display->base);
  engine.Release();
  handler.reset();
  EXPECT_EQ(b.Refs() + quota.f.refs, 0);
}

// The return value 0 cancels the load at once. The callback could still let it continue, so the
// test also checks that it is released without an answer.
TEST_F(HandlerTest, CertificateErrorsAreNeverContinued) {
  FakeBrowser b(1);
  RecordingDelegate delegate;
  cef::Ref<BrowserHandler> handler = NewHandler();
  handler->SetHandlerDelegate(&delegate);
  Engine engine(handler->ShareClient());
  auto* request = engine.client->get_request_handler(engine.client);
  cef::String url = cef::String::FromUtf8("https://127.0.0.2/game/s/wdAccess/");
  FakeRequestCallback callback;
  Fake<cef_sslinfo_t> info;
  // The engine's codes: name invalid, expired, unknown authority, revoked.
  std::vector<std::string> heard;
  for (int code : {-200, -201, -202, -206}) {
    const auto error = static_cast<cef_errorcode_t>(code);
    EXPECT_EQ(request->on_certificate_error(request, b.f.Give(), error, url.get(), info.Give(),
                                            callback.f.Give()),
              0)
        << "cancelled at once: " << code;
    // The expected texts are built along with the calls, so the order of the reports is compared
    // too.
    heard.push_back("OnCertificateRefused " + std::to_string(code) + " " + url.ToUtf8());
  }
  // A recoverable error without a callback is refused the same way.
  EXPECT_EQ(request->on_certificate_error(request, b.f.Give(), static_cast<cef_errorcode_t>(-201),
                                          url.get(), nullptr, nullptr),
            0);
  heard.push_back("OnCertificateRefused -201 " + url.ToUtf8());
  Drain();
  EXPECT_EQ(delegate.calls, heard) << "the window hears why its load is cancelled";
  request->base.release(&request->base);
  EXPECT_EQ(callback.answers, std::vector<int>{}) << "never continued, never answered";
  handler->SetHandlerDelegate(nullptr);
  engine.Release();
  handler.reset();
  EXPECT_EQ(b.Refs() + callback.f.refs + info.refs, 0);
}

// Two engine structures in one fake. The parameters come first, so their pointer converts
// directly, while the model lies further in and needs its offset taken off.
struct FakeMenu {
  Fake<cef_context_menu_params_t> params;
  Fake<cef_menu_model_t> model;
  int flags = 0;
  int items = 0;
  FakeMenu(int type_flags, int item_count) : flags(type_flags), items(item_count) {
    params.t.get_type_flags = [](cef_context_menu_params_t* s) {
      return static_cast<cef_context_menu_type_flags_t>(Of(s)->flags);
    };
    model.t.get_count = [](cef_menu_model_t* s) { return OfModel(s)->items; };
    // Emptying the menu is seen only through the item count, which is all the test compares.
    model.t.clear = [](cef_menu_model_t* s) {
      OfModel(s)->items = 0;
      return 1;
    };
  }
  static FakeMenu* Of(void* p) { return reinterpret_cast<FakeMenu*>(p); }
  static FakeMenu* OfModel(void* p) {
    // Steps back from the model to the start of the FakeMenu. A plain cast as in Of() would read
    // the wrong memory.
    return reinterpret_cast<FakeMenu*>(static_cast<char*>(p) - offsetof(FakeMenu, model));
  }
};

// Each menu starts with 4 items, so 0 afterwards means it was cleared and 4 that it was left
// alone. The second row has a link flag beside the frame flag and is cleared all the same.
TEST_F(HandlerTest, ContextMenusAreEmptiedOnlyWithoutDelegateForPageOrFrame) {
  const struct {
    bool with_delegate;
    int flags;
    int items_after;
  } cases[] = {
      {false, CM_TYPEFLAG_PAGE, 0},
      {false, CM_TYPEFLAG_FRAME | CM_TYPEFLAG_LINK, 0},
      {false, CM_TYPEFLAG_EDITABLE, 4},  // an input field keeps its menu
      {true, CM_TYPEFLAG_PAGE, 4},       // the delegate decides
  };
  for (const auto& c : cases) {
    FakeBrowser b(1);
    FakeFrame frame;
    FakeMenu menu(c.flags, 4);
    RecordingDelegate delegate;
    cef::Ref<BrowserHandler> handler = NewHandler();
    if (c.with_delegate) handler->SetHandlerDelegate(&delegate);
    Engine engine(handler->ShareClient());
    auto* t = engine.client->get_context_menu_handler(engine.client);
    t->on_before_context_menu(t, b.f.Give(), frame.f.Give(), menu.params.Give(), menu.model.Give());
    t->base.release(&t->base);
    EXPECT_EQ(menu.items, c.items_after) << c.flags;
    // With a delegate exactly one call is heard, and the recording delegate changes nothing, so
    // the 4 items remain.
    EXPECT_EQ(delegate.calls.size(), c.with_delegate ? 1u : 0u);
    handler->SetHandlerDelegate(nullptr);
    engine.Release();
    handler.reset();
    EXPECT_EQ(b.Refs() + frame.f.refs + menu.params.refs + menu.model.refs, 0);
  }
}

// An event is posted with the delegate in place but runs later, so the delegate has to be looked
// up again when the task runs and not be kept from the time of posting.
TEST_F(HandlerTest, PostedEventsAreDroppedOnceTheDelegateIsGone) {
  FakeBrowser b(1);
  cef::Ref<BrowserHandler> handler = NewHandler();
  Engine engine(handler->ShareClient());
  // On the heap, so that it can be destroyed in the middle of the test while an event for it is
  // still queued.
  auto delegate = std::make_unique<RecordingDelegate>();
  handler->SetHandlerDelegate(delegate.get());
  auto* load = engine.client->get_load_handler(engine.client);
  load->on_load_end(load, b.f.Give(), b.main.f.Give(), 200);
  Drain();
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"OnLoadEnd 200"});
  // Posted while the delegate is still set, and left in the queue on purpose.
  load->on_load_end(load, b.f.Give(), b.main.f.Give(), 404);
  handler->SetHandlerDelegate(nullptr);
  delegate.reset();                                           // before the posted event runs
  load->on_load_end(load, b.f.Give(), b.main.f.Give(), 500);  // no delegate: not posted
  // The event with 404 runs now. It must see that the delegate is gone and do nothing, as a call
  // would reach freed memory.
  Drain();
  load->base.release(&load->base);
  engine.Release();
  handler.reset();
  EXPECT_EQ(b.Refs(), 0);
}

// A request whose address can be changed through set_url. The redirect test uses it for the
// navigations and also for the request the handler makes itself.
struct FakeRequest {
  Fake<cef_request_t> f;
  std::string url;
  uint64_t id = 0;
  int type = RT_MAIN_FRAME;
  FakeRequest(std::string u, uint64_t request_id, int resource_type = RT_MAIN_FRAME)
      : url(std::move(u)), id(request_id), type(resource_type) {
    f.t.get_url = [](cef_request_t* s) {
      auto* out = new cef_string_t{};
      cef::Assign(out, cef::Utf8ToUtf16(Self(s)->url));
      return out;
    };
    f.t.set_url = [](cef_request_t* s, const cef_string_t* to) { Self(s)->url = cef::ToUtf8(to); };
    f.t.get_identifier = [](cef_request_t* s) { return Self(s)->id; };
    f.t.get_resource_type = [](cef_request_t* s) {
      return static_cast<cef_resource_type_t>(Self(s)->type);
    };
  }
  static FakeRequest* Self(void* s) { return reinterpret_cast<FakeRequest*>(s); }
};

// Needed because request_create is a plain function pointer: its lambda can capture nothing and
// finds the test's request here.
FakeRequest* g_created_request = nullptr;

// When a redirect is asked about, the request still carries the address the navigation began with.
// The handler has to remember the new address by request identifier and show the delegate a
// request with that one.
TEST_F(HandlerTest, RedirectedNavigationsAreDecidedOnTheAddressTheyGoTo) {
  FakeBrowser b(1);
  RecordingDelegate delegate;
  FakeRequest created("", 0);
  g_created_request = &created;
  // Each creation gives the same fake with a new reference. That is enough, as the delegate reads
  // the address during the call, before the next one is set.
  cef::Api().request_create = [] { return g_created_request->f.Give(); };
  cef::Ref<BrowserHandler> handler = NewHandler();
  handler->SetHandlerDelegate(&delegate);
  Engine engine(handler->ShareClient());
  auto* rh = engine.client->get_request_handler(engine.client);
  auto redirect = [&](FakeRequest& r, const char* to) {
    cef::String target = cef::String::FromUtf8(to);
    cef_string_t new_url{};
    // The engine's own string, filled and cleared around the call. The handler has to copy the
    // address, since it is gone by the time the question comes.
    cef::Assign(&new_url, target.view());
    rh->on_resource_redirect(rh, b.f.Give(), b.main.f.Give(), r.f.Give(), &new_url);
    cef::Clear(&new_url);
  };
  auto browse = [&](FakeRequest& r, bool is_redirect) {
    // Cleared first, so an empty result means the delegate was not asked at all, as for the
    // page-source view.
    delegate.calls.clear();
    EXPECT_EQ(rh->on_before_browse(rh, b.f.Give(), b.main.f.Give(), r.f.Give(), is_redirect), 1);
    return delegate.calls.empty() ? std::string() : delegate.calls.back();
  };
  // As the engine goes: the redirect's new address on its IO thread, then
  // the question with the request as the navigation began.
  FakeRequest nav("http://portal/hop", 4);
  // Recorded for identifier 4. The question with the same identifier takes it, so the delegate
  // hears the game address while nav itself still says /hop.
  redirect(nav, "http://game/play/?m=game");
  EXPECT_EQ(browse(nav, true), "browse redirect http://game/play/?m=game");
  // Each hop of a chain.
  redirect(nav, "http://portal/hop2");
  EXPECT_EQ(browse(nav, true), "browse redirect http://portal/hop2");
  redirect(nav, "http://pay/");
  EXPECT_EQ(browse(nav, true), "browse redirect http://pay/");
  // A target is used once; without one the request's own address is asked.
  EXPECT_EQ(browse(nav, true), "browse redirect http://portal/hop");
  // A sub-frame navigation is one too; a page's sub-resource is not.
  FakeRequest frame_nav("http://portal/frame", 5, RT_SUB_FRAME);
  redirect(frame_nav, "http://pay/frame");
  EXPECT_EQ(browse(frame_nav, true), "browse redirect http://pay/frame");
  // The type is neither of the two frame types, so the redirect is not recorded and the question
  // falls back to the request's own address.
  FakeRequest xhr("http://portal/xhr", 6, 13);
  redirect(xhr, "http://pay/xhr");
  EXPECT_EQ(browse(xhr, true), "browse redirect http://portal/xhr");
  // Another request's redirect, or none of the engine's identifier, is not
  // this one's; a navigation that is no redirect is asked as it is.
  FakeRequest other("http://portal/other", 7), unnamed("http://portal/unnamed", 0);
  redirect(other, "http://pay/other");
  redirect(unnamed, "http://pay/unnamed");
  EXPECT_EQ(browse(unnamed, true), "browse redirect http://portal/unnamed");
  EXPECT_EQ(browse(other, false), "browse http://portal/other");
  EXPECT_EQ(browse(other, true), "browse redirect http://pay/other");
  // The page-source view is refused before any window's policy is asked,
  // also as a redirect's target.
  FakeRequest source(" VIEW-SOURCE:http://game/play/?m=game", 8);
  EXPECT_EQ(browse(source, false), "");
  redirect(other, "view-source:http://portal/");
  EXPECT_EQ(browse(other, true), "");
  rh->base.release(&rh->base);
  handler->SetHandlerDelegate(nullptr);
  engine.Release();
  handler.reset();
  // The fake request lives on this test's stack, so the function that hands it out must not stay
  // behind.
  cef::Api().request_create = nullptr;
  for (FakeRequest* r : {&nav, &frame_nav, &xhr, &other, &unnamed, &created, &source}) {
    EXPECT_EQ(r->f.refs, 0) << r->url;
  }
  EXPECT_EQ(b.Refs(), 0);
}

// The store takes addresses for redirects that may never be asked about, so it has to stay
// bounded. The test fills it one past the limit.
TEST(RedirectTargets, KeepsTheLatestPerRequestAndForgetsTheOldestBeyondItsLimit) {
  comp::RedirectTargets<std::string> targets;
  targets.Record(0, "none");  // the engine's "no identifier"
  EXPECT_FALSE(targets.Take(0));
  // The limit is 64, as the last text shows: 65 targets are recorded, and the 65th pushes out
  // identifier 1.
  for (uint64_t id = 1; id <= comp::RedirectTargets<std::string>::kLimit + 1; ++id) {
    targets.Record(id, "to " + std::to_string(id));
  }
  // Identifier 2 is still held at this point, and its new target has to win over "to 2".
  targets.Record(2, "again");
  EXPECT_FALSE(targets.Take(1)) << "the oldest was forgotten";
  EXPECT_EQ(targets.Take(2), "again");
  // Taking a target removes it, so a second question finds nothing.
  EXPECT_FALSE(targets.Take(2));
  EXPECT_EQ(targets.Take(comp::RedirectTargets<std::string>::kLimit + 1), "to 65");
}

// The codes go through a posted event and must arrive unchanged, also those a narrower type or a
// fixed table of known errors would lose.
TEST_F(HandlerTest, LoadErrorsCarryEveryCodeTheEnginePasses) {
  FakeBrowser b(1);
  RecordingDelegate delegate;
  cef::Ref<BrowserHandler> handler = NewHandler();
  handler->SetHandlerDelegate(&delegate);
  Engine engine(handler->ShareClient());
  auto* load = engine.client->get_load_handler(engine.client);
  cef::String text = cef::String::FromUtf8("net error");
  cef::String url = cef::String::FromUtf8("http://a/");
  // Name not resolved, insecure response, a DNS error, and the extremes.
  const int32_t codes[] = {-105, -501, -806, INT32_MIN, INT32_MAX};
  std::vector<std::string> expected;
  // All five are posted before the queue runs once, so the comparison below also covers their
  // order.
  for (int32_t code : codes) {
    load->on_load_error(load, b.f.Give(), b.main.f.Give(), static_cast<cef_errorcode_t>(code),
                        text.get(), url.get());
    expected.push_back("OnLoadError " + std::to_string(code) + " http://a/");
  }
  Drain();
  EXPECT_EQ(delegate.calls, expected);
  load->base.release(&load->base);
  handler->SetHandlerDelegate(nullptr);
  engine.Release();
  handler.reset();
  EXPECT_EQ(b.Refs(), 0);
}

}  // namespace
