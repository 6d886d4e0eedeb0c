// Rules of the browser handler, control and bridge, without the engine.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/browser/browser_process/address_rules.h"
#include "client/browser/browser_process/after_created_tasks.h"
#include "client/browser/browser_process/browser_roster.h"
#include "client/browser/browser_process/context_menu_rules.h"
#include "client/browser/browser_process/deferred_quit.h"
#include "client/browser/browser_process/delegate_slot.h"
#include "client/browser/browser_process/handler_rules.h"
#include "client/browser/browser_process/history_keys_rules.h"
#include "client/browser/common/bridge_messages.h"
#include "client/browser/common/bridge_rules.h"
#include "client/browser/common/bridge_tables.h"

namespace comp {
namespace {

// A browser reference: 0 is "none".
struct FakeBrowser {
  int id = 0;
  // Because the conversion is explicit it works only in a direct test, such as EXPECT_FALSE on the
  // result of Add, where id 0 reads as false.
  explicit operator bool() const { return id != 0; }
};
// Equality goes by id alone, so a reference built afresh from a number, as in Remove({c.closed}),
// matches the entry stored earlier.
struct SameId {
  bool operator()(const FakeBrowser& a, const FakeBrowser& b) const { return a.id == b.id; }
};
using Roster = BrowserRoster<FakeBrowser, SameId>;

// Ids come out in List() order, so comparing the vector checks which browsers are left and their
// order at once.
std::vector<int> Ids(const Roster& r) {
  std::vector<int> ids;
  for (const FakeBrowser& b : r.List()) ids.push_back(b.id);
  return ids;
}

// Add returns the browser that was current until then, which is the one to hide, and makes the new
// one current. Adding 1, 2 and 3 therefore returns none, 1 and 2.
TEST(BrowserRoster, CreationHidesThePreviousCurrentAndSwitches) {
  Roster roster;
  EXPECT_FALSE(roster.Add({1}));  // nothing to hide for the first one
  EXPECT_EQ(roster.Current().id, 1);
  EXPECT_EQ(roster.Add({2}).id, 1);
  EXPECT_EQ(roster.Add({3}).id, 2);
  EXPECT_EQ(roster.Current().id, 3);
  EXPECT_EQ(Ids(roster), (std::vector<int>{1, 2, 3}));
}

// Removing the current browser hands its place to the last one left: with {1, 2, 3}, closing 3
// makes 2 current. Removing another one leaves the current browser alone.
TEST(BrowserRoster, ClosingFollowsTheTable) {
  struct Case {
    const char* what;
    std::vector<int> created;
    int closed;
    bool found;
    // Filled only when the removal changes the current browser, so it stays 0 when 2 of {1, 2, 3}
    // closes although browser 3 is still current.
    int new_current;  // shown again and reloaded; 0 = none
    int current;
    std::vector<int> left;
  };
  const Case cases[] = {
      {"current closes, last left becomes current", {1, 2, 3}, 3, true, 2, 2, {1, 2}},
      {"second of two closes, first is back", {1, 2}, 2, true, 1, 1, {1}},
      {"a non-current closes, current stays", {1, 2, 3}, 2, true, 0, 3, {1, 3}},
      {"the first closes, order of others kept", {1, 2, 3}, 1, true, 0, 3, {2, 3}},
      {"the only browser closes", {1}, 1, true, 0, 0, {}},
      {"unknown browser: nothing changes", {1, 2}, 7, false, 0, 2, {1, 2}},
      {"close with no browser at all", {}, 1, false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Roster roster;
    // The last id created is the current browser when the removal starts.
    for (int id : c.created) roster.Add({id});
    Roster::Removal removal = roster.Remove({c.closed});
    // found tells an unknown browser from a known one whose removal changes nothing on show; both
    // give new_current 0.
    EXPECT_EQ(removal.found, c.found);
    EXPECT_EQ(removal.new_current.id, c.new_current);
    EXPECT_EQ(roster.Current().id, c.current);
    EXPECT_EQ(Ids(roster), c.left);
  }
}

// One removal takes out one entry even when two compare equal, so a single 1 is left of the two.
TEST(BrowserRoster, ClosingRemovesOnlyTheFirstSameEntry) {
  Roster roster;
  roster.Add({1});
  roster.Add({1});  // the engine never reports a browser twice; stay sane if it did
  EXPECT_TRUE(roster.Remove({1}).found);
  EXPECT_EQ(Ids(roster), (std::vector<int>{1}));
}

// Detaching a delegate waits for an engine-thread call through it, so the
// delegate can be destroyed right after.
TEST(DelegateSlot, DetachWaitsForACallInProgress) {
  // The slot holds the raw address given to Set, so value has to outlive each call made through
  // the slot.
  DelegateSlot<int> slot;
  int value = 5;
  slot.Set(&value);
  std::atomic<bool> inside{false}, finish{false}, detached{false};
  std::thread engine([&] {
    // With must keep Set out for as long as the function runs. The function parks here until
    // finish is raised, which gives the other thread a call in progress to collide with.
    slot.With([&](int* p) {
      inside = true;
      while (!finish) std::this_thread::yield();
      *p += 1;  // still valid: the detach has not returned
    });
  });
  while (!inside) std::this_thread::yield();
  // Started only after inside is true, so the detach cannot slip in before the call has begun.
  std::thread ui([&] {
    slot.Set(nullptr);
    detached = true;
  });
  // Gives the second thread time to reach Set. A Set that did not wait would have raised detached
  // by now; a slow thread start cannot make the next check fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(detached);
  // Has to come before the joins: the engine thread spins until it sees finish, and the other
  // thread waits behind it.
  finish = true;
  engine.join();
  ui.join();
  EXPECT_TRUE(detached);
  // 5 plus the one increment made during the call. Both threads are joined by now, so the plain
  // int can be read without a race.
  EXPECT_EQ(value, 6);
  // Once detached, a call through the slot gives a null pointer and no longer the address of
  // value.
  EXPECT_EQ(slot.With([](int* p) { return p; }), nullptr);
}

// This is the same waiting rule as for the delegate slot, but for a stored callback: Set returns
// only after a running Call has finished, so what the old callback captured may be destroyed
// afterwards.
TEST(HookSlot, EmptyAnswersNothingAndReplacingWaitsForACallInProgress) {
  HookSlot<bool(const std::string&)> hook;
  // The default answer is the return type's empty value, false for bool.
  EXPECT_FALSE(hook.Call("x"));  // no hook: the default answer
  std::atomic<bool> inside{false}, finish{false}, replaced{false};
  std::string seen;
  // The callback captures locals by reference. That holds because the slot is given another
  // callback and both threads are joined before the locals go out of scope.
  hook.Set([&](const std::string& s) {
    inside = true;
    while (!finish) std::this_thread::yield();
    // Written on the engine thread and read only after its join, so a plain string needs no lock.
    seen = s;  // the window behind the hook is still there
    return true;
  });
  bool answer = false;
  std::thread engine([&] { answer = hook.Call("first"); });
  while (!inside) std::this_thread::yield();
  std::thread ui([&] {
    // This Set must block while the first callback is still spinning, so replaced stays false
    // until finish is raised.
    hook.Set([](const std::string&) { return false; });
    replaced = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(replaced);
  finish = true;
  engine.join();
  ui.join();
  // The call in progress keeps the answer of the callback it started with, even though a
  // replacement was already waiting.
  EXPECT_TRUE(answer);
  EXPECT_EQ(seen, "first");
  // The first callback would answer true here, since finish is already set, so false shows that
  // the second one is in place.
  EXPECT_FALSE(hook.Call("second"));  // the later hook replaced the earlier
  // Setting null empties the slot, and calls fall back to the default answer.
  hook.Set(nullptr);
  EXPECT_FALSE(hook.Call("third"));
}

TEST(HookSlot, CallsOnManyThreadsWhileTheHookIsReplacedUseAWholeCallback) {
  // Each callback owns heap state; a call that raced an unguarded
  // assignment would read a half-replaced or freed one (ASan reports it).
  HookSlot<size_t(int)> hook;
  // Raised only after the last replacement, so the four threads keep calling through all 2000 of
  // them.
  std::atomic<bool> stop{false};
  std::vector<std::thread> engine;
  std::atomic<size_t> calls{0};
  for (int t = 0; t < 4; ++t) {
    // Until the first Set a call returns 0, the default for size_t, and is not counted. After that
    // each result is at least 64.
    engine.emplace_back([&] {
      while (!stop) calls += hook.Call(1) > 0 ? 1 : 0;
    });
  }
  for (int i = 0; i < 2000; ++i) {
    // The length varies from 64 to 70, and each round allocates a new string, so a replaced
    // callback takes its own heap block with it.
    auto text = std::make_shared<std::string>(64 + i % 7, 'x');
    // Captured by value: the local pointer ends with the loop round, and the copy inside the
    // callback then keeps the string alive until the next Set.
    hook.Set([text](int n) { return text->size() * static_cast<size_t>(n); });
  }
  stop = true;
  for (auto& t : engine) t.join();
  // The last round has i = 1999, and 1999 % 7 is 4, so the string has 68 characters and the call
  // returns 2 * 68 = 136.
  EXPECT_EQ(hook.Call(2), 2u * (64 + 1999 % 7));
}

// Check says quit at once when no browser is open. Otherwise it does so only when all open
// browsers have been asked to close and have stayed in that state for the whole grace. One browser
// still in use holds the quit back without limit.
TEST(DeferredQuit, OneWaitEndsAtNoBrowserOrAfterTheGraceForBrowsersAskedToClose) {
  using namespace std::chrono_literals;
  // Times are passed in as offsets from this fixed point, so steps hours apart run without any
  // real waiting.
  const DeferredQuit::Clock::time_point t0{};
  struct Step {
    // closing counts those of the open browsers that were asked to close, so the grace runs only
    // while the two numbers are equal.
    int open, closing;
    std::chrono::milliseconds at;
    bool quit;
  };
  const struct {
    const char* what;
    // Steps share one DeferredQuit and must be in time order. In the last case the step at 5s has
    // a browser in use and cancels the grace begun at 0; it begins again at 9s, so 18s is 9
    // seconds in and 19s completes the 10.
    std::vector<Step> steps;
  } cases[] = {
      {"no browser", {{0, 0, 0ms, true}}},
      {"more close notices than browsers", {{-1, 0, 0ms, true}}},
      {"the closing browser reports", {{1, 1, 0ms, false}, {1, 1, 500ms, false}, {0, 0, 1s, true}}},
      {"the closing browser never reports",
       {{1, 1, 0ms, false}, {1, 1, 9500ms, false}, {1, 1, 10s, true}}},
      // The game window closed while the login window's browser lives on.
      {"a browser in use is waited for however long",
       {{2, 1, 0ms, false},
        {1, 0, 1s, false},
        {1, 0, 24h, false},
        {1, 1, 24h + 1s, false},
        {1, 1, 24h + 11s, true}}},
      {"the grace starts again after a browser in use",
       {{1, 1, 0ms, false},
        {2, 1, 5s, false},
        {1, 1, 9s, false},
        {1, 1, 18s, false},
        {1, 1, 19s, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The end of the grace is inclusive: 9500ms after its start is too early, and exactly 10s
    // quits.
    DeferredQuit quit(10s);
    // Even with no browser open, Check stays false until a quit has been asked for.
    EXPECT_FALSE(quit.Check(0, 0, t0)) << "nothing asked yet";
    // Ask returns true only to the caller that starts the wait; later callers get false while it
    // is pending.
    EXPECT_TRUE(quit.Ask());
    EXPECT_FALSE(quit.Ask()) << "a second window joins the one wait";
    for (const Step& s : c.steps) {
      EXPECT_EQ(quit.Check(s.open, s.closing, t0 + s.at), s.quit) << s.at.count();
    }
    // The Check that returned true also ended the wait, so each case has to finish with a quitting
    // step.
    EXPECT_FALSE(quit.Pending());
    EXPECT_TRUE(quit.Ask()) << "after the quit, a new ask starts a new wait";
  }
}

// RunAll empties the set as it runs, so the second call finds nothing and the count stays at 2.
TEST(AfterCreatedTasks, EachTaskRunsOnceAtTheNextCreation) {
  AfterCreatedTasks tasks;
  std::vector<std::string> ran;
  tasks.Add([&] { ran.push_back("load"); });
  tasks.Add([&] { ran.push_back("devtools"); });
  EXPECT_EQ(tasks.Size(), 2u);
  tasks.RunAll();
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(tasks.Size(), 0u);
  tasks.RunAll();
  EXPECT_EQ(ran.size(), 2u);
}

TEST(AfterCreatedTasks, RemoverWithdrawsOnlyItsOwnTaskAndIsHarmlessLater) {
  std::vector<int> ran;
  // Declared outside the block so that it outlives the set it came from, as does ran, which the
  // tasks write to.
  AfterCreatedTasks::Remover late;
  {
    AfterCreatedTasks tasks;
    AfterCreatedTasks::Remover first = tasks.Add([&] { ran.push_back(1); });
    tasks.Add([&] { ran.push_back(2); });
    first();
    // The second call must do nothing. A remover that dropped whatever sits at its old position
    // would take out task 2 here.
    first();
    tasks.RunAll();
    EXPECT_EQ(ran, std::vector<int>{2});
    late = tasks.Add([&] { ran.push_back(3); });
    tasks.RunAll();
    // Task 3 has already run and left the set, so there is nothing to withdraw and its entry in
    // ran stays.
    late();  // after it ran
  }
  // The remover must not reach into the destroyed set through a bare pointer or reference.
  late();  // after the set is gone
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

// RunAll works only on the tasks present when it starts. A loop over the live list would reach the
// inner task in the same pass and make runs 2 after the first call.
TEST(AfterCreatedTasks, TaskQueuedWhileRunningWaitsForTheNextCreation) {
  AfterCreatedTasks tasks;
  int runs = 0;
  tasks.Add([&] {
    ++runs;
    tasks.Add([&] { ++runs; });
  });
  tasks.RunAll();
  EXPECT_EQ(runs, 1);
  // The inner task is queued but has not run. It adds nothing itself, so the second pass ends with
  // runs at 2.
  EXPECT_EQ(tasks.Size(), 1u);
  tasks.RunAll();
  EXPECT_EQ(runs, 2);
}

TEST(AfterCreatedTasks, EmptyTaskIsNotQueued) {
  AfterCreatedTasks tasks;
  // Add returns a callable remover even for an empty task, so callers can invoke it without
  // checking; here it is called at once.
  tasks.Add(nullptr)();
  EXPECT_EQ(tasks.Size(), 0u);
}

// 20 * 1024 * 1024 is 20971520, the last size granted; one byte more is refused.
TEST(HandlerRules, QuotaUpToTwentyMebibytesIsGranted) {
  const struct {
    // The width is 64 bits, so the largest request is compared as it is and does not wrap to a
    // small or negative number.
    int64_t bytes;
    bool granted;
  } cases[] = {{0, true},
               {1, true},
               {20971520, true},
               {20971521, false},
               {std::numeric_limits<int64_t>::max(), false}};
  for (const auto& c : cases) EXPECT_EQ(IsQuotaGranted(c.bytes), c.granted) << c.bytes;
}

// Handling goes in two steps: the exact name gives a kind, and the kind gives the handler's
// answer. ExecuteCppCallback shows that the two are separate, since it is recognised and still
// answered with false.
TEST(HandlerRules, ProcessMessageTable) {
  const struct {
    const char* name;
    BrowserMessage kind;
    bool answer;
  } cases[] = {
      {"FocusedNodeChanged", BrowserMessage::kFocusedNodeChanged, true},
      {"CallCppFunction", BrowserMessage::kCallCppFunction, true},
      {"ExecuteCppCallback", BrowserMessage::kExecuteCppCallback, false},
      {"callcppfunction", BrowserMessage::kUnknown, false},  // exact comparison
      {"CallCppFunction ", BrowserMessage::kUnknown, false},
      {"ExecuteJsCallback", BrowserMessage::kUnknown, false},  // the render side's
      {"", BrowserMessage::kUnknown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyBrowserMessage(c.name), c.kind);
    EXPECT_EQ(BrowserMessageAnswer(ClassifyBrowserMessage(c.name)), c.answer);
  }
}

// A menu is cleared when the page or frame bit is set, whatever other bits come with it, and there
// is at least one item. Page plus link with 5 items is cleared, link alone is not.
TEST(HandlerRules, ContextMenuClearedOnlyForPageOrFrameMenusWithItems) {
  constexpr int kLink = 1 << 2, kEditable = 1 << 5;
  const struct {
    int flags;
    int items;
    bool cleared;
  } cases[] = {{kMenuTypePage, 3, true},
               {kMenuTypeFrame, 1, true},
               {kMenuTypePage | kLink, 5, true},
               {kMenuTypePage, 0, false},
               {kEditable, 4, false},
               {kLink, 2, false},
               {0, 2, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShouldClearContextMenu(c.flags, c.items), c.cleared) << c.flags << "/" << c.items;
  }
}

// Backspace is swallowed only when neither side reports a text field, while the Alt+arrow and
// browser back and forward presses are swallowed regardless of fields. Key-up events pass.
TEST(HistoryKeys, NeverReachTheEngineOutsideAFieldAndBackspaceEditsInOne) {
  constexpr uint32_t kAlt = EVENTFLAG_ALT_DOWN, kShift = EVENTFLAG_SHIFT_DOWN;
  constexpr uint32_t kCtrl = EVENTFLAG_CONTROL_DOWN;
  const struct {
    cef_key_event_type_t type;
    uint32_t modifiers;
    int key;
    // A character event carries Backspace here with a key code of 0, so both members have to be
    // examined, depending on the event type.
    cef_char16_t character;
    // Either of the two flags is enough to let Backspace through.
    bool field_by_engine;  // the engine's own flag on the event
    bool field_by_page;    // the page side's last report
    bool swallowed;
  } cases[] = {
      {KEYEVENT_RAWKEYDOWN, 0, kKeyBackspace, 0, false, false, true},
      {KEYEVENT_KEYDOWN, 0, kKeyBackspace, 0, false, false, true},
      {KEYEVENT_RAWKEYDOWN, kShift, kKeyBackspace, 0, false, false, true},  // forward
      {KEYEVENT_CHAR, 0, 0, kKeyBackspace, false, false, true},
      {KEYEVENT_KEYUP, 0, kKeyBackspace, 0, false, false, false},
      // In a text field Backspace deletes, whichever side knows of the field.
      {KEYEVENT_RAWKEYDOWN, 0, kKeyBackspace, 0, true, false, false},
      {KEYEVENT_RAWKEYDOWN, 0, kKeyBackspace, 0, false, true, false},
      {KEYEVENT_RAWKEYDOWN, kCtrl, kKeyBackspace, 0, true, false, false},  // a word
      {KEYEVENT_CHAR, 0, 0, kKeyBackspace, true, true, false},
      // Alt+arrows and the keyboard's history keys never edit.
      {KEYEVENT_RAWKEYDOWN, kAlt, kKeyLeft, 0, false, false, true},
      {KEYEVENT_RAWKEYDOWN, kAlt, kKeyRight, 0, true, true, true},
      {KEYEVENT_RAWKEYDOWN, kAlt | kShift, kKeyLeft, 0, false, false, true},
      {KEYEVENT_RAWKEYDOWN, 0, kKeyBrowserBack, 0, true, true, true},
      {KEYEVENT_KEYDOWN, 0, kKeyBrowserForward, 0, false, false, true},
      // Arrows alone move the caret or scroll.
      {KEYEVENT_RAWKEYDOWN, 0, kKeyLeft, 0, false, false, false},
      {KEYEVENT_RAWKEYDOWN, kShift, kKeyRight, 0, true, false, false},
      {KEYEVENT_RAWKEYDOWN, 0, 'A', 0, false, false, false},
      {KEYEVENT_CHAR, 0, 0, 'a', false, false, false},
  };
  for (const auto& c : cases) {
    // Value-initialised so that members the table does not set are zero and cannot affect the
    // result.
    cef_key_event_t e{};
    e.type = c.type;
    e.modifiers = c.modifiers;
    e.windows_key_code = c.key;
    e.character = c.character;
    e.focus_on_editable_field = c.field_by_engine ? 1 : 0;
    EXPECT_EQ(IsHistoryKey(e, c.field_by_page), c.swallowed)
        << "type " << c.type << " key " << c.key << " char " << c.character << " mods "
        << c.modifiers;
  }
}

// The scheme has to come first, after optional spaces or tabs, and its colon is required:
// "view-source:" alone matches, "view-source" does not.
TEST(HandlerRules, ViewSourceAddressesInAnyCaseAndAfterBlanks) {
  const struct {
    const char* address;
    bool source;
  } cases[] = {
      {"view-source:http://game/", true},
      {"VIEW-SOURCE:x", true},
      {" \tview-source:http://a/", true},
      {"view-source:", true},
      {"view-source", false},
      {"http://game/view-source:x", false},
      {"viewsource:http://a/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The temporary string lives until the end of the full expression, so its view stays valid
    // during the call.
    EXPECT_EQ(IsViewSourceAddress(cef::String::FromUtf8(c.address).view()), c.source) << c.address;
  }
}

// A command passes in one of three ways: it lies in the user range, it edits and the editable bit
// is set, or it is Copy and the selection bit is set. Anything else is refused, so View Source
// stays blocked even in a field.
TEST(ContextMenu, OnlyEditingCommandsInFieldsCopyOfASelectionAndOurOwnItems) {
  const int page = kMenuTypePage | kMenuTypeFrame;
  const struct {
    int flags;
    // The user range includes both of its ends; kMenuUserLast + 1 is already refused.
    int command;
    bool allowed;
  } cases[] = {
      {page, kMenuBack, false},
      {page, kMenuForward, false},
      {page, kMenuReload, false},
      {page, kMenuPrint, false},
      {page, kMenuViewSource, false},
      {page, kMenuCopy, false},
      {page | kMenuTypeSelection, kMenuCopy, true},
      {page | kMenuTypeSelection, kMenuViewSource, false},
      {page | kMenuTypeEditable, kMenuCut, true},
      {page | kMenuTypeEditable, kMenuCopy, true},
      {page | kMenuTypeEditable, kMenuPaste, true},
      {page | kMenuTypeEditable, kMenuUndo, true},
      {page | kMenuTypeEditable, kMenuSelectAll, true},
      {page | kMenuTypeEditable, kMenuSpellFirst, true},
      {page | kMenuTypeEditable, kMenuViewSource, false},
      {page | kMenuTypeEditable, kMenuBack, false},
      {page, kMenuUserFirst, true},
      {page, kMenuUserLast, true},
      {page, kMenuUserLast + 1, false},
      {0, kMenuViewSource, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMenuCommandAllowed(c.flags, c.command), c.allowed) << c.flags << "/" << c.command;
  }
}

// The result holds one flag per entry, in menu order. A separator survives only if a kept command
// stands before it and another follows, and a run of separators shrinks to its first.
TEST(ContextMenu, SeparatorsStayOnlyBetweenKeptCommands) {
  // The first member marks a separator; the -1 stands where other entries have their command.
  const MenuEntry sep{true, -1};
  const int field = kMenuTypePage | kMenuTypeEditable;
  // The engine's menu of a text field and of a page.
  const std::vector<MenuEntry> field_menu = {
      {false, kMenuUndo},  {false, kMenuRedo},   sep, {false, kMenuCut},      {false, kMenuCopy},
      {false, kMenuPaste}, {false, kMenuDelete}, sep, {false, kMenuSelectAll}};
  // All the commands edit, so all are kept, and both separators then lie between kept commands.
  EXPECT_EQ(KeptMenuEntries(field, field_menu), std::vector<bool>(field_menu.size(), true));
  const std::vector<MenuEntry> page_menu = {{false, kMenuBack},
                                            {false, kMenuForward},
                                            sep,
                                            {false, kMenuPrint},
                                            {false, kMenuViewSource}};
  // No command survives on a plain page, so the separator between them goes too.
  EXPECT_EQ(KeptMenuEntries(kMenuTypePage, page_menu), std::vector<bool>(5, false));
  // Left-over separators: leading, doubled, trailing.
  const std::vector<MenuEntry> mixed = {sep,
                                        {false, kMenuBack},
                                        sep,
                                        {false, kMenuUserFirst},
                                        sep,
                                        sep,
                                        {false, kMenuPrint},
                                        {false, kMenuUserFirst + 1},
                                        sep,
                                        {false, kMenuViewSource}};
  // The separators at 0 and 2 have no kept command before them. The one at 4 stands between the
  // user items at 3 and 7 and stays, 5 repeats it, and 8 has only the refused View Source after
  // it.
  EXPECT_EQ(KeptMenuEntries(kMenuTypePage, mixed),
            (std::vector<bool>{false, false, false, true, true, false, false, true, false, false}));
  EXPECT_TRUE(KeptMenuEntries(kMenuTypePage, {}).empty());
}

TEST(HandlerRules, PopupLoadsInPlaceOnlyWithABrowserAWebTargetAndNoRefusal) {
  const struct {
    bool has_current;
    const char* target;
    PopupDelegate delegate;
    bool load;
  } cases[] = {
      {true, "http://a/p", PopupDelegate::kNone, true},  // dev tools: loads into itself
      {true, "http://a/p", PopupDelegate::kAccepts, true},
      {true, "HTTPS://a/p", PopupDelegate::kAccepts, true},
      {true, "http://a/p", PopupDelegate::kDeclines, false},
      {true, "", PopupDelegate::kAccepts, false},
      {true, "", PopupDelegate::kNone, false},
      {false, "http://a/p", PopupDelegate::kAccepts, false},
      // Every other scheme is dropped, with or without a delegate.
      {true, "javascript:alert(document.cookie)", PopupDelegate::kAccepts, false},
      {true, "JavaScript:void(0)", PopupDelegate::kNone, false},
      {true, "file:///C:/", PopupDelegate::kAccepts, false},
      {true, "file://host/share/setup.exe", PopupDelegate::kAccepts, false},
      {true, "chrome://crash", PopupDelegate::kAccepts, false},
      {true, "chrome://kill", PopupDelegate::kNone, false},
      {true, "chrome://hang", PopupDelegate::kAccepts, false},
      {true, "mailto:a@b", PopupDelegate::kAccepts, false},
      {true, "ms-settings:", PopupDelegate::kAccepts, false},
      {true, "data:text/html,<b>x</b>", PopupDelegate::kAccepts, false},
      {true, "about:blank", PopupDelegate::kAccepts, false},
      {true, "ftp://a/p", PopupDelegate::kAccepts, false},
      {true, "httpx://a/p", PopupDelegate::kAccepts, false},
      {true, "http:a", PopupDelegate::kAccepts, false},
      {true, " http://a/p", PopupDelegate::kAccepts, false},
      {true, "http", PopupDelegate::kAccepts, false},
  };
  for (const auto& c : cases) {
    const cef::Utf16 target = cef::Utf8ToUtf16(c.target);
    EXPECT_EQ(ShouldLoadPopupInPlace(c.has_current, target, c.delegate), c.load) << c.target;
  }
}

// Entries sort by name and then by owner. "B" (0x42) precedes "b" (0x62), and under "b" the
// kAnyBrowser entry precedes owner 5.
TEST(FunctionTable, KeysOrderByUtf16CodeUnitsThenSignedId) {
  FunctionTable<int> table;
  // U+1F600 is a surrogate pair (0xD83D...), which sorts before U+FF21 in
  // UTF-16 although its code point is larger.
  ASSERT_TRUE(table.Register({u"\uFF21", 1}, 1));
  ASSERT_TRUE(table.Register({u"\U0001F600", 1}, 2));
  ASSERT_TRUE(table.Register({u"b", 5}, 3));
  ASSERT_TRUE(table.Register({u"b", kAnyBrowser}, 4));
  ASSERT_TRUE(table.Register({u"B", 9}, 5));
  std::vector<int> order;
  for (const auto& entry : table.Entries()) order.push_back(entry.second);
  // Each value is the order of registration, so 5, 4, 3, 2, 1 means the sorted order is the exact
  // reverse of it.
  EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1}));
}

// Name and owner together form the key, so the same name may be registered once per owner and once
// for kAnyBrowser.
TEST(FunctionTable, DuplicateRegistrationIsRefusedAndTheFirstStays) {
  FunctionTable<int> table;
  EXPECT_TRUE(table.Register({u"ShowMessageBox", 7}, 1));
  EXPECT_FALSE(table.Register({u"ShowMessageBox", 7}, 2));
  EXPECT_TRUE(table.Register({u"ShowMessageBox", 8}, 3));  // another owner
  EXPECT_TRUE(table.Register({u"ShowMessageBox", kAnyBrowser}, 4));
  // The refused call must not overwrite the stored value, which is still 1 and not 2.
  EXPECT_EQ(*table.Find({u"ShowMessageBox", 7}), 1);
  EXPECT_EQ(table.Entries().size(), 3u);
}

// The owner's entry is tried first and the kAnyBrowser one second. "both" gives 20 for owner 1 and
// 21 for owner 2, while "own" is not visible to owner 2.
TEST(FunctionTable, LookupPrefersTheOwnerThenTheGlobalEntry) {
  FunctionTable<int> table;
  table.Register({u"own", 1}, 10);
  table.Register({u"both", 1}, 20);
  table.Register({u"both", kAnyBrowser}, 21);
  table.Register({u"global", kAnyBrowser}, 30);
  const struct {
    const char16_t* name;
    int64_t owner;
    int found;  // 0 = none
  } cases[] = {{u"own", 1, 10},    {u"own", 2, 0},     {u"both", 1, 20}, {u"both", 2, 21},
               {u"global", 1, 30}, {u"missing", 1, 0}, {u"Own", 1, 0}};
  for (const auto& c : cases) {
    const int* fn = table.FindOwnThenAny(c.name, c.owner);
    // A failed lookup returns a null pointer, shown here as 0; that is unambiguous because no
    // registered value is 0.
    EXPECT_EQ(fn ? *fn : 0, c.found);
  }
}

TEST(FunctionTable, RemoveIfDropsOnlyMatchingEntries) {
  FunctionTable<int> table;
  table.Register({u"a", 1}, 1);
  table.Register({u"a", 2}, 2);
  table.Register({u"b", 1}, 3);
  // The predicate decides by owner alone, so both names of owner 1 go and only "a" of owner 2 is
  // left.
  table.RemoveIf([](const FunctionKey& key, const int&) { return key.owner == 1; });
  ASSERT_EQ(table.Entries().size(), 1u);
  EXPECT_EQ(table.Entries().begin()->second, 2);
}

// Take hands over the stored value and removes it, so each id can be answered once. Ids are not
// reused right after a Take: "c" gets 2 although 0 is free.
TEST(PendingCalls, IdsCountUpAndResultsAreTakenOnce) {
  PendingCalls<std::string> pending;
  EXPECT_EQ(pending.Add("a"), 0);
  EXPECT_EQ(pending.Add("b"), 1);
  EXPECT_EQ(pending.Take(0), std::string("a"));
  EXPECT_FALSE(pending.Take(0));   // a late second result is ignored
  EXPECT_FALSE(pending.Take(42));  // never issued
  EXPECT_EQ(pending.Add("c"), 2);  // the counter only grows
  // Three were added and one was taken, so "b" and "c" are left; the failed takes changed nothing.
  EXPECT_EQ(pending.Size(), 2u);
}

TEST(PendingCalls, CounterWrapsAndRefusesAnIdStillPending) {
  PendingCalls<int> pending;
  EXPECT_EQ(pending.Add(1), 0);
  // Sets the counter directly, because reaching the end of the range by adding would take over two
  // billion calls.
  pending.SetNextIdForTest(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(pending.Add(2), std::numeric_limits<int32_t>::max());
  // The id after 2147483647 is -2147483648, so negative ids are valid and must not be read as
  // errors.
  EXPECT_EQ(pending.NextId(), std::numeric_limits<int32_t>::min());
  pending.SetNextIdForTest(0);
  // Reusing the id would let the result of the older call reach the newer one. The refusal leaves
  // the counter at 0, so adding works again once that call is taken.
  EXPECT_FALSE(pending.Add(3));  // id 0 still waits for its result
  EXPECT_EQ(pending.NextId(), 0);
  pending.Take(0);
  EXPECT_EQ(pending.Add(3), 0);
}

// Ids 0 to 3 belong to contexts 1, 2, 1 and 3. Dropping context 1 removes ids 0 and 2, and the
// others keep their ids.
TEST(PendingCalls, RemoveIfDropsTheCallsOfOneContext) {
  PendingCalls<int> pending;  // value = context number
  for (int context : {1, 2, 1, 3}) pending.Add(context);
  pending.RemoveIf([](int32_t, const int& context) { return context == 1; });
  EXPECT_EQ(pending.Size(), 2u);
  EXPECT_FALSE(pending.Take(0));
  EXPECT_EQ(pending.Take(1), 2);
}

// The name must be a string. A function in second place is the callback; otherwise the second must
// be a string of parameters and the third the function.
TEST(BridgeRules, NativeCallArguments) {
  using K = JsArgKind;
  const K S = K::kString, F = K::kFunction, O = K::kOther;
  const struct {
    const char* what;
    std::vector<K> args;
    bool valid;
    // An index into the arguments, -1 when absent. A valid plan may have -1 here, so valid has to
    // be checked on its own; an invalid plan has -1 in both indexes.
    int parameters;
    int callback;
  } cases[] = {
      {"name and callback", {S, F}, true, -1, 1},
      {"name, json and callback", {S, S, F}, true, 1, 2},
      {"callback wins over a third argument", {S, F, S}, true, -1, 1},
      {"no arguments", {}, false, -1, -1},
      {"name only", {S}, false, -1, -1},
      {"name and object, no callback", {S, O}, false, -1, -1},
      {"name and json, no callback", {S, S}, false, -1, -1},
      {"json not a string", {S, O, F}, false, -1, -1},
      {"name not a string", {O, F}, false, -1, -1},
      {"callback not a function", {S, S, O}, false, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NativeCallPlan plan = PlanNativeCall(c.args);
    EXPECT_EQ(plan.valid, c.valid);
    EXPECT_EQ(plan.parameters_index, c.parameters);
    EXPECT_EQ(plan.callback_index, c.callback);
  }
}

TEST(BridgeRules, RegistrationArguments) {
  using K = JsArgKind;
  EXPECT_TRUE(IsValidRegistration({K::kString, K::kFunction}));
  // Arguments after the name and the function are ignored, whatever their kind.
  EXPECT_TRUE(IsValidRegistration({K::kString, K::kFunction, K::kOther}));
  EXPECT_FALSE(IsValidRegistration({K::kString}));
  EXPECT_FALSE(IsValidRegistration({K::kFunction, K::kString}));
  EXPECT_FALSE(IsValidRegistration({K::kString, K::kString}));
}

TEST(BridgeRules, FixedTexts) {
  EXPECT_EQ(kInvalidArguments, "Invalid arguments.");
  // Pins only the length, so an edit that keeps 38 characters passes this check.
  EXPECT_EQ(kFunctionMissingResult.size(), 38u);
  EXPECT_EQ(CallFailedText("ShowMessageBox"), "Failed to call function ShowMessageBox.");
  // The name is inserted as text, never read as a format.
  EXPECT_EQ(CallFailedText("%s%n%d"), "Failed to call function %s%n%d.");
  // The 25 fixed characters are the 24 of "Failed to call function " with its last space, and the
  // full stop. A long name must come through without being cut.
  EXPECT_EQ(CallFailedText(std::string(5000, 'x')).size(), 5000u + 25u);
}

TEST(BridgeRules, RenderMessageTable) {
  EXPECT_EQ(ClassifyRenderMessage("ExecuteJsCallback"), RenderMessage::kExecuteJsCallback);
  EXPECT_EQ(ClassifyRenderMessage("CallJsFunction"), RenderMessage::kCallJsFunction);
  EXPECT_EQ(ClassifyRenderMessage("SetAudioMuted"), RenderMessage::kSetAudioMuted);
  // This name belongs to the browser side's table; each side recognises only the messages it
  // receives.
  EXPECT_EQ(ClassifyRenderMessage("CallCppFunction"), RenderMessage::kUnknown);
  EXPECT_EQ(ClassifyRenderMessage("executejscallback"), RenderMessage::kUnknown);
}

// Both addresses are cut at the first # before they are compared, so a jump within a page is no
// change, while a different query is. "#" and "" both reduce to an empty address and count as
// equal.
TEST(AddressRules, MainAddressChangeIgnoresFragments) {
  const struct {
    const char16_t* previous;
    const char16_t* current;
    bool changed;
  } cases[] = {
      {u"", u"http://a/", true},
      {u"http://a/", u"http://a/", false},
      {u"http://a/#x", u"http://a/#y", false},
      {u"http://a/", u"http://a/#top", false},
      {u"http://a/?p=1", u"http://a/?p=2", true},
      {u"http://a/#x", u"http://b/#x", true},
      {u"#", u"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MainAddressChanged(c.previous, c.current), c.changed);
  }
}

}  // namespace
}  // namespace comp
