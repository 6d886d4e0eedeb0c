// The binding's portable rules: string conversions, the engine's reference
// counting, the version check, and the application object's callbacks
// against small fakes of the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "client/browser/browser_process/process_switches.h"
#include "client/browser/cef/callback.h"
#include "client/browser/cef/library.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "client/browser/cef/version.h"
#include "client/browser/common/client_app.h"
#include "tests/browser/engine/fake_engine.h"

namespace {

// Copies unit by unit, as the engine's unit type need not be char16_t. The view carries a length,
// so zero units inside the text survive.
cef::Utf16 U16(std::u16string_view s) { return cef::Utf16(s.begin(), s.end()); }

// ---- Strings ------------------------------------------------------------

// The replacement policy is the platform codec's (its own table); here what
// the engine's units receive: pairs, zero units, replacements.
TEST(EngineStrings, CarryThePlatformCodecIntoEngineUnits) {
  // Three cases in one text: a three-byte character becomes one unit, the emoji becomes a
  // surrogate pair, and the cut-off sequence E4 B8 becomes a single U+FFFD. The "z" behind it must
  // not be swallowed.
  EXPECT_EQ(cef::Utf8ToUtf16("\xE8\xAF\xB7\xF0\x9F\x98\x80\xE4\xB8z"),
            U16(u"\u8BF7\U0001F600\uFFFDz"));
  EXPECT_EQ(cef::Utf16ToUtf8(U16(u"\u8BF7\U0001F600")), "\xE8\xAF\xB7\xF0\x9F\x98\x80");
  // The length 3 is given explicitly, since a plain literal would end at the zero and the test
  // would compare only "a".
  EXPECT_EQ(cef::Utf8ToUtf16(std::string("a\0b", 3)), U16(std::u16string(u"a\0b", 3)));
  EXPECT_EQ(cef::Utf16ToUtf8(U16(std::u16string(u"a\0b", 3))), std::string("a\0b", 3));
  // The two surrogates stand in the wrong order, low before high, so they form no pair and each is
  // replaced on its own.
  EXPECT_EQ(cef::Utf16ToUtf8(U16(std::u16string{char16_t(0xDE00), char16_t(0xD83D)})),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(EngineStrings, WideRoundTripKeepsAstralCharacters) {
  // Natively wchar_t holds code points; on Windows it is UTF-16 already.
  const std::wstring wide = L"提示 \U0001F600 x";
  EXPECT_EQ(cef::Utf16ToWide(cef::WideToUtf16(wide)), wide);
  // Two Chinese characters, a space, two units for the emoji, a space and "x" make 2 + 1 + 2 + 1 +
  // 1 = 7.
  EXPECT_EQ(cef::WideToUtf16(wide).size(), 7u);  // the emoji takes two units
}

TEST(EngineStrings, AssignFreesThePreviousTextThroughItsOwnDestructor) {
  // Static because the destructor below is a plain function pointer and its lambda cannot capture.
  // It is set to 0 again on the next line so that a repeated run starts afresh.
  static int engine_frees = 0;
  engine_frees = 0;
  cef_string_t s{};
  cef_char16_t* engine_text = new cef_char16_t[2]{u'x', 0};
  s.str = engine_text;
  s.length = 1;
  // Plays the engine's own way of freeing. A buffer must go back through the destructor stored
  // with it, as the engine and the client may use different heaps.
  s.dtor = [](cef_char16_t* p) {
    ++engine_frees;
    delete[] p;
  };
  cef::Assign(&s, cef::View(&s));  // from its own text: copied before freeing
  EXPECT_EQ(engine_frees, 1);
  EXPECT_EQ(cef::ToUtf8(&s), "x");
  cef::Assign(&s, U16(u"new"));
  EXPECT_EQ(engine_frees, 1);  // our own copy now, freed by our destructor
  EXPECT_EQ(cef::ToUtf8(&s), "new");
  // A zero unit follows the text, outside the length, for code that reads up to a terminator.
  EXPECT_EQ(s.str[s.length], 0);
  cef::Clear(&s);
  EXPECT_EQ(s.str, nullptr);
  EXPECT_EQ(s.length, 0u);
  cef::Clear(&s);  // clearing an empty string is harmless
  // A null string reads as empty, so callers need no check of their own.
  EXPECT_EQ(cef::ToUtf8(nullptr), "");
}

TEST(EngineStrings, CopiesOwnTheirText) {
  cef::String a = cef::String::FromUtf8("first");
  cef::String b = a;
  // Replacing the text of `a` must leave `b` alone; if the copy shared the buffer, `b` would now
  // read freed memory or "second".
  a = cef::String::FromUtf8("second");
  EXPECT_EQ(b.ToUtf8(), "first");
  EXPECT_EQ(a.ToUtf8(), "second");
  b = b;  // self-assignment keeps the text
  EXPECT_EQ(b.ToUtf8(), "first");
  EXPECT_TRUE(cef::String().empty());
}

TEST(EngineStrings, ReturnedStringsAreFreedOnceByTheEngine) {
  fake::ScopedApi api;
  // Strings returned by the engine belong to the caller, who must free them with the engine's
  // function. Each Take call copies the text and frees the original once, so two calls make two
  // frees.
  EXPECT_EQ(cef::TakeUtf8(fake::UserFree("请")), "请");
  EXPECT_EQ(cef::TakeWide(fake::UserFree("ab")), L"ab");
  EXPECT_EQ(fake::ScopedApi::userfree_frees, 2);
  // The engine can return null for an empty string. That gives "" and must not be counted as a
  // free, so the number stays at 2.
  EXPECT_EQ(cef::TakeUtf8(nullptr), "");
  EXPECT_EQ(fake::ScopedApi::userfree_frees, 2);
}

TEST(EngineStrings, SettingsStringsAreAllReleased) {
  cef_settings_t settings{};
  cef::Assign(&settings.cache_path, U16(u"C:\\x\\cef_temp\\CefLocalStorage"));
  cef::Assign(&settings.log_file, U16(u"C:\\x\\cef_temp\\cef.log"));
  cef::ClearSettingsStrings(settings);  // ASan reports a leak otherwise
  // The pointers are null afterwards, not merely freed, so clearing the settings again would find
  // nothing to free.
  EXPECT_EQ(settings.cache_path.str, nullptr);
  EXPECT_EQ(settings.log_file.str, nullptr);
}

// ---- Reference counting ---------------------------------------------------

class TwoTables : public cef::RefCountedObject {
 public:
  explicit TwoTables(bool* destroyed) : destroyed_(destroyed) {}
  // Two engine tables in one object. Each is given the owner, because a call through either table
  // has to reach the same reference count.
  cef::Interface<cef_client_t> client{this};
  cef::Interface<cef_load_handler_t> load{this};

 private:
  // Private, so the object can be neither put on the stack nor deleted directly; it goes only when
  // the count runs out. The flag it sets must outlive it.
  ~TwoTables() override { *destroyed_ = true; }
  bool* destroyed_;
};

// Works for each of the engine's structs used here because cef_base_t is their first member, so
// both share one address.
cef_base_t* Base(void* table) { return static_cast<cef_base_t*>(table); }

TEST(EngineRefCounting, TablesShareOneCountAndLeadBackToTheirOwner) {
  bool destroyed = false;
  // New gives one reference. The two Share calls below raise the count to 3, which is why
  // has_one_ref then answers 0 through either table.
  cef::Ref<TwoTables> ours = cef::New<TwoTables>(&destroyed);
  EXPECT_TRUE(ours->HasOneRef());
  cef_client_t* client = ours->client.Share();
  cef_load_handler_t* load = ours->load.Share();
  EXPECT_EQ(client->base.size, sizeof(cef_client_t));
  EXPECT_EQ(load->base.size, sizeof(cef_load_handler_t));
  // The owner is found from the table's address alone. The two tables lie at different places in
  // the object, yet both must lead back to the same pointer.
  EXPECT_EQ(cef::Interface<cef_client_t>::OwnerOf<TwoTables>(client), ours.get());
  EXPECT_EQ(cef::Interface<cef_load_handler_t>::OwnerOf<TwoTables>(load), ours.get());
  EXPECT_EQ(client->base.has_one_ref(Base(client)), 0);

  // The engine drops its references; ours keeps the object alive.
  EXPECT_EQ(client->base.release(Base(client)), 0);
  EXPECT_EQ(load->base.release(Base(load)), 0);
  EXPECT_EQ(client->base.has_one_ref(Base(client)), 1);
  EXPECT_FALSE(destroyed);

  // The engine holds the last reference: its release deletes the object.
  cef_client_t* last = ours->client.Share();
  // The count was 2 with the new Share; dropping ours leaves the engine's one, so the object must
  // still exist.
  ours.reset();
  EXPECT_FALSE(destroyed);
  // Returns 1 because this release deleted the object. The pointer `last` is dead from here on,
  // and only the flag outside the object may be read.
  EXPECT_EQ(last->base.release(Base(last)), 1);
  EXPECT_TRUE(destroyed);
}

TEST(EngineRefCounting, RefFollowsTheEngineRules) {
  // Count through the block: Adopt keeps 1, the copy makes 2, the move changes nothing, Share
  // makes 3, the release by hand goes back to 2 and Retain makes 3 again. At the closing brace
  // `adopted`, `moved` and `retained` release one each, which leaves 0.
  fake::Object<cef_browser_t> browser;  // one reference, handed to us
  {
    auto adopted = cef::Ref<cef_browser_t>::Adopt(browser.get());
    EXPECT_EQ(browser.refs, 1);
    auto copy = adopted;  // a copy holds its own
    EXPECT_EQ(browser.refs, 2);
    auto moved = std::move(copy);
    EXPECT_EQ(browser.refs, 2);
    EXPECT_FALSE(copy);
    cef_browser_t* argument = adopted.Share();  // for the engine to take over
    EXPECT_EQ(argument, browser.get());
    EXPECT_EQ(browser.refs, 3);
    // Does what the engine would do with an argument it has taken over; without it one reference
    // would be left at the end.
    browser.get()->base.release(Base(argument));
    auto retained = cef::Ref<cef_browser_t>::Retain(browser.get());
    EXPECT_EQ(browser.refs, 3);
  }
  EXPECT_EQ(browser.refs, 0);  // every reference released once

  fake::Object<cef_frame_t> frame;
  auto held = cef::Ref<cef_frame_t>::Adopt(frame.get());
  // The wrapper is empty afterwards and the count still 1, since the duty to release has passed to
  // whoever holds `given`.
  cef_frame_t* given = held.Detach();  // given away: no release here
  EXPECT_EQ(given, frame.get());
  EXPECT_FALSE(held);
  EXPECT_EQ(frame.refs, 1);
  // Retaining null has to give an empty wrapper without calling add_ref through the null pointer.
  EXPECT_FALSE(cef::Ref<cef_frame_t>::Retain(nullptr));
}

TEST(EngineRefCounting, ConcurrentReleasesDeleteExactlyOnce) {
  bool destroyed = false;
  // Made with new instead of cef::New, so the object starts without a reference of its own. The 8
  // x 1000 Share calls then match the 8 x 1000 releases exactly.
  TwoTables* object = new TwoTables(&destroyed);
  constexpr int kThreads = 8, kRefsEach = 1000;
  for (int i = 0; i < kThreads * kRefsEach; ++i) object->client.Share();
  std::vector<std::thread> threads;
  std::atomic<int> deleted{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Each thread still owns its 1000 references at this point, so the object cannot be gone
      // yet, however far the other threads are.
      cef_client_t* table = object->client.Table();
      // release returns 1 only for the call that deleted the object, so the sum counts deletions.
      // A count that was not atomic could end at 0 or 2.
      for (int i = 0; i < kRefsEach; ++i) deleted += table->base.release(Base(table));
    });
  }
  // `destroyed` is a plain bool and may be read only after all threads have been joined.
  for (auto& t : threads) t.join();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(destroyed);
}

// ---- Callbacks as members --------------------------------------------------

// An owner of one engine table whose members take C++ arguments.
struct Receiver : cef::RefCountedObject {
  cef::Interface<cef_display_handler_t> display{this};
  std::string seen;
  Receiver() {
    // Bind fills the table's slot with a C function that finds the owner, turns the raw arguments
    // into C++ ones and calls the member. The object must therefore be complete enough to receive
    // calls once its constructor is done.
    cef::Bind<&Receiver::OnTitleChange>(display.Table()->on_title_change);
    cef::Bind<&Receiver::OnConsoleMessage>(display.Table()->on_console_message);
  }
  void OnTitleChange(cef::Ref<cef_browser_t> browser, const cef::String& title) {
    // The browser may be null, so the member has to check it before use.
    seen = (browser ? "browser " : "none ") + title.ToUtf8();
  }
  // Uses neither the browser nor the source: their references go all the same.
  bool OnConsoleMessage(cef::Ref<cef_browser_t>, const cef::String& message, const cef::String&,
                        int line) {
    seen = message.ToUtf8() + ":" + std::to_string(line);
    return line > 0;
  }
};

TEST(EngineCallbacks, MembersGetAdoptedObjectsAndCopiedStrings) {
  cef::Ref<Receiver> receiver = cef::New<Receiver>();
  cef_display_handler_t* table = receiver->display.Table();
  fake::Object<cef_browser_t> browser;  // holds the reference the call hands over
  cef::String title = cef::String::FromUtf8("标题");
  table->on_title_change(table, browser.get(), title.get());
  // The call took over the browser's only reference and released it after the member returned. The
  // title is different: strings are lent for the call, so the member got a copy.
  EXPECT_EQ(browser.refs, 0);
  EXPECT_EQ(receiver->seen, "browser 标题");
  // Puts back one reference for the next call to take over, as the first one used it up.
  browser.refs = 1;
  EXPECT_EQ(table->on_console_message(table, browser.get(), nullptr, nullptr, 7), 1);
  EXPECT_EQ(browser.refs, 0);
  EXPECT_EQ(receiver->seen, ":7");  // a null string is ""
  // A null browser arrives as an empty reference and must not be released.
  EXPECT_EQ(table->on_console_message(table, nullptr, title.get(), nullptr, 0), 0);
  EXPECT_EQ(receiver->seen, "标题:0");
}

// ---- Version check ----------------------------------------------------------

struct FakeVersion {
  // By index: CEF major, commit number, then the four parts of the Chromium version: major, minor,
  // build and patch. Static, because the export functions that read them are lambdas without
  // captures.
  static inline int numbers[6] = {3, 1344, 45, 0, 2454, 101};
  // Index 0 is the platform hash and 1 the universal hash.
  static inline const char* hashes[2] = {"66b3cacab3812623bf9f2ecf96847f222ce8869e",
                                         "9d8715660726cbfa51d66c41a3adec95309552b1"};
  // Restores the values the client is built for. The numbers are shared by the tests here, so a
  // test that changes them has to begin or end with this.
  static void Reset() {
    const int built[6] = {3, 1344, 45, 0, 2454, 101};
    std::copy(built, built + 6, numbers);
    hashes[0] = "66b3cacab3812623bf9f2ecf96847f222ce8869e";
    hashes[1] = "9d8715660726cbfa51d66c41a3adec95309552b1";
  }
};

// Every export set to something, the version functions to the fake's values.
cef::Exports CompleteTable() {
  cef::Exports api;
// Gives each export in the list a non-null pointer of its own type. The pointers serve only for
// null checks: calling one would run Reset through a wrong signature.
#define ORVEL_FAKE_EXPORT(name, ret, params) \
  api.name = reinterpret_cast<ret(*) params>(reinterpret_cast<void (*)()>(&FakeVersion::Reset));
  ORVEL_CEF_EXPORTS(ORVEL_FAKE_EXPORT)
#undef ORVEL_FAKE_EXPORT
  api.version_info = [](int entry) { return FakeVersion::numbers[entry]; };
  // The two version functions are replaced after the list has been expanded, as the macro would
  // otherwise overwrite them. They read FakeVersion when called, so a later change shows too.
  api.api_hash = [](int entry) { return FakeVersion::hashes[entry]; };
  return api;
}

TEST(EngineVersion, BuiltForTheRuntimeThisClientShips) {
  // The text takes entries 0, 4 and 1 for the CEF version, 3.2454.1344, then entries 2 to 5 for
  // Chromium. Of the platform hash only the first 12 characters are shown.
  EXPECT_EQ(cef::DescribeVersion(cef::BuiltForVersion()),
            L"3.2454.1344 (Chromium 45.0.2454.101), API 66b3cacab381");
}

TEST(EngineVersion, AnyDifferenceRefusesTheLibraryAndNamesBothVersions) {
  struct Case {
    const char* name;
    void (*change)();
  } cases[] = {
      {"same", [] {}},
      {"cef major", [] { FakeVersion::numbers[0] = 1; }},
      {"commit number", [] { FakeVersion::numbers[1] = 1401; }},
      {"chromium major", [] { FakeVersion::numbers[2] = 49; }},
      {"chromium minor", [] { FakeVersion::numbers[3] = 1; }},
      {"chromium build", [] { FakeVersion::numbers[4] = 2623; }},
      {"chromium patch", [] { FakeVersion::numbers[5] = 110; }},
      {"platform hash", [] { FakeVersion::hashes[0] = "0000"; }},
      {"universal hash", [] { FakeVersion::hashes[1] = nullptr; }},
  };
  for (const Case& c : cases) {
    // Each case starts from the matching values, so a refusal can come only from the one entry
    // that the case changes.
    FakeVersion::Reset();
    c.change();
    cef::Exports api = CompleteTable();
    cef::LoadOutcome outcome = cef::CheckExports(api);
    const bool same = std::string(c.name) == "same";
    EXPECT_EQ(outcome.status, same ? cef::LoadStatus::kLoaded : cef::LoadStatus::kVersionMismatch)
        << c.name;
    if (same) {
      EXPECT_TRUE(outcome.message.empty());
      EXPECT_NE(api.initialize, nullptr);
    } else {
      // Checks that the message names the version the client expects. The one it found is checked
      // after the loop, with numbers that differ enough to tell the two apart.
      EXPECT_NE(outcome.message.find(L"3.2454.1344 (Chromium 45.0.2454.101)"), std::wstring::npos)
          << c.name;
      EXPECT_EQ(api.initialize, nullptr) << "a refused table is cleared: " << c.name;
    }
  }
  // Entries 0, 4 and 1 now give 3.2623.1401, and entries 2 to 5 give 49.0.2623.110, both of which
  // the message must contain.
  FakeVersion::Reset();
  FakeVersion::numbers[1] = 1401;
  FakeVersion::numbers[2] = 49;
  FakeVersion::numbers[4] = 2623;
  FakeVersion::numbers[5] = 110;
  cef::Exports api = CompleteTable();
  EXPECT_NE(cef::CheckExports(api).message.find(L"3.2623.1401 (Chromium 49.0.2623.110)"),
            std::wstring::npos);
  FakeVersion::Reset();
}

TEST(EngineVersion, MissingExportsRefuseTheLibrary) {
  FakeVersion::Reset();
  cef::Exports without_version = CompleteTable();
  // Without its version function a library cannot show that it matches, so this counts as a
  // version mismatch and not as a missing export.
  without_version.version_info = nullptr;
  EXPECT_EQ(cef::CheckExports(without_version).status, cef::LoadStatus::kVersionMismatch);

  cef::Exports without_call = CompleteTable();
  // Here the version matches, so the outcome names the missing function. The other entries are
  // cleared as well, so a half-usable table cannot be called by mistake.
  without_call.browser_host_create_browser = nullptr;
  EXPECT_EQ(cef::CheckExports(without_call).status, cef::LoadStatus::kExportMissing);
  EXPECT_EQ(without_call.initialize, nullptr);
}

// ---- Application object ---------------------------------------------------------

const std::vector<std::string> kClientSwitches = {
    "--ppapi-flash-version=20.0.0.228",
    // In the client's own folder, never relative to where it was started.
    "--ppapi-flash-path=C:\\Users\\\xe7\x8e\xa9\xe5\xae\xb6 "
    "1\\brsvgw2\\PepperFlash\\pepflashplayer.dll",
    "--process-per-site", "--enable-webgl=1", "--ignore-gpu-blacklist=1", "--high-dpi-support=1",
    "--force-device-scale-factor=1"};

// The order of the members matters: `api` is built before the application object and destroyed
// after it, so the fake engine functions are there for its whole life.
struct AppUnderTest {
  fake::ScopedApi api;
  cef::Ref<comp::ClientApp> app;
  cef_app_t* table;
  explicit AppUnderTest(std::string_view extra)
      : app(cef::New<comp::ClientApp>(extra, L"C:\\Users\\\u73a9\u5bb6 1\\brsvgw2\\")) {
    // Takes a second reference, as handing the application object to the engine would. The
    // destructor gives it back through the table, before `app` releases its own.
    table = app->ShareApp();
  }
  ~AppUnderTest() { table->base.release(Base(table)); }
};

TEST(ClientAppSwitches, BrowserProcessGetsTheSevenThenTheBuildsOwn) {
  struct Case {
    const char* name;
    std::string process_type;
    std::string extra;
    std::vector<std::string> present;
    std::vector<std::string> added_after_seven;
  } cases[] = {
      {"browser process", "", "", {}, {}},
      {"build switches", "", "--disable-gpu --foo=a=b", {}, {"--disable-gpu", "--foo=a=b"}},
      {"given on the command line wins", "", "--disable-gpu", {"disable-gpu"}, {}},
      {"renderer", "renderer", "--disable-gpu", {}, {}},
      {"gpu process", "gpu-process", "", {}, {}},
  };
  for (const Case& c : cases) {
    AppUnderTest t(c.extra);
    fake::CommandLine line;
    // Switches already on the command line. The one from the build's own list must then not be
    // appended a second time.
    line.present = c.present;
    cef::String type = cef::String::FromUtf8(c.process_type);
    t.table->on_before_command_line_processing(t.table, type.get(), line.get());
    std::vector<std::string> expected;
    // An empty process type means the browser process. The others must get nothing, not even the
    // build's own switches. The comparison also fixes the order: the seven first, then the extras.
    if (c.process_type.empty()) {
      expected = kClientSwitches;
      expected.insert(expected.end(), c.added_after_seven.begin(), c.added_after_seven.end());
    }
    EXPECT_EQ(line.appended, expected) << c.name;
    EXPECT_EQ(line.refs, 0) << "the command line's reference is released: " << c.name;
  }
}

TEST(ClientAppSwitches, ParseSwitchListSkipsWhatIsNotASwitch) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"", {}},
      {"  --disable-gpu\t--a=1  ", {"disable-gpu", "a"}},
      {"disable-gpu -x -- --=v --b=", {"b"}},
  };
  // In the last text "disable-gpu" has no dashes, "-x" only one, "--" no name and "--=v" an empty
  // name, so "b" alone is left. Spaces and tabs both separate.
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const comp::EngineSwitch& s : comp::ParseSwitchList(c.text)) names.push_back(s.name);
    EXPECT_EQ(names, c.names) << c.text;
  }
  // A switch with an equals sign but no text after it has a value, and it is empty. has_value
  // keeps that apart from a switch given without "=".
  auto empty_value = comp::ParseSwitchList("--b=");
  ASSERT_EQ(empty_value.size(), 1u);
  EXPECT_TRUE(empty_value[0].has_value);
  EXPECT_EQ(empty_value[0].value, "");
}

TEST(ClientAppCookies, SchemesHttpAndHttpsAreSetWithoutCallbacks) {
  // Static so that the captureless lambdas below can reach them. They are set again on each run,
  // since `manager` points to a local object that is gone after the test.
  static fake::Object<cef_cookie_manager_t>* manager;
  static std::vector<std::string> schemes_set;
  static int callbacks_given;
  fake::Object<cef_cookie_manager_t> cookie_manager;
  manager = &cookie_manager;
  schemes_set.clear();
  callbacks_given = 0;
  cookie_manager.s.set_supported_schemes = [](cef_cookie_manager_t*, cef_string_list_t schemes,
                                              cef_completion_callback_t* callback) {
    schemes_set = fake::ListOf(schemes);
    // Counts callbacks given here and to the global manager call below. The total must stay 0, as
    // the client asks for no completion notice.
    callbacks_given += callback != nullptr;
  };

  // Built before the next line replaces the cookie manager function, so that the replacement is
  // made on top of what its ScopedApi member sets up.
  AppUnderTest t("");
  cef::Api().cookie_manager_get_global_manager = [](cef_completion_callback_t* callback) {
    callbacks_given += callback != nullptr;
    return manager->get();
  };
  fake::Object<cef_scheme_registrar_t> registrar;
  t.table->on_register_custom_schemes(t.table, registrar.get());
  EXPECT_EQ(registrar.refs, 0);
  ASSERT_EQ(t.app->CookieSchemes().size(), 2u);
  EXPECT_EQ(t.app->CookieSchemes()[0].ToUtf8(), "http");
  EXPECT_EQ(t.app->CookieSchemes()[1].ToUtf8(), "https");

  // The getter returns a pointer with a reference added, which the test has to release itself at
  // the end. That release returns 0 because the application object still holds references.
  cef_browser_process_handler_t* handler = t.table->get_browser_process_handler(t.table);
  handler->on_context_initialized(handler);
  EXPECT_EQ((std::vector<std::string>{"http", "https"}), schemes_set);
  EXPECT_EQ(callbacks_given, 0);
  EXPECT_EQ(cookie_manager.refs, 0) << "the manager's reference is released";
  EXPECT_EQ(handler->base.release(Base(handler)), 0) << "the getter handed out a reference";
}

TEST(ClientAppFocus, FocusReportsAreSentOnlyOnChange) {
  static int sent;
  static std::vector<int> values;
  sent = 0;
  values.clear();
  AppUnderTest t("");
  fake::Object<cef_browser_t> browser;
  browser.s.send_process_message = [](cef_browser_t*, cef_process_id_t target,
                                      cef_process_message_t* message) {
    // The message can be read as the fake's type because the fake engine created it. Its recorded
    // name and first bool are what the client put in.
    auto* m = reinterpret_cast<fake::Message*>(message);
    EXPECT_EQ(target, PID_BROWSER);
    EXPECT_EQ(m->name, "FocusedNodeChanged");
    values.push_back(m->bools.at(0));
    ++sent;
    // Sending passes the message's reference to the engine, so the fake must release it or the
    // check of the counts at the end would fail.
    message->base.release(&message->base);  // the engine takes the reference over
    return 1;
  };
  fake::Object<cef_domnode_t> editable, plain;
  editable.s.is_editable = [](cef_domnode_t*) { return 1; };
  plain.s.is_editable = [](cef_domnode_t*) { return 0; };

  cef_render_process_handler_t* render = t.table->get_render_process_handler(t.table);
  struct Step {
    fake::Object<cef_domnode_t>* node;
  } steps[] = {{&plain}, {&editable}, {&editable}, {nullptr}, {&plain}, {&editable}};
  for (const Step& step : steps) {
    // Each call uses up one reference to the browser and one to the node, so both are set back to
    // 1 first. The null step stands for focus leaving all nodes.
    browser.refs = 1;
    if (step.node) step.node->refs = 1;
    render->on_focused_node_changed(render, browser.get(), nullptr,
                                    step.node ? step.node->get() : nullptr);
    EXPECT_EQ(browser.refs, 0);
    if (step.node) {
      EXPECT_EQ(step.node->refs, 0);
    }
  }
  // Not editable at first, so the first plain node sends nothing.
  EXPECT_EQ(values, (std::vector<int>{1, 0, 1}));
  for (auto& m : fake::CreatedMessages()) {
    EXPECT_EQ(m->refs, 0) << "every message reference released";
    EXPECT_EQ(m->arguments.refs, 0);
  }
  render->base.release(Base(render));
}

TEST(ClientAppRender, BridgeHooksReleaseTheirArgumentsAndAnswerFalse) {
  AppUnderTest t("");
  cef_render_process_handler_t* render = t.table->get_render_process_handler(t.table);
  fake::Object<cef_browser_t> browser;
  // Has to come before the messages below, which are passed to the bridge created here.
  render->on_browser_created(render, browser.get());  // creates the render bridge
  EXPECT_EQ(browser.refs, 0);
  for (const char* name : {"SomethingElse", "ExecuteJsCallback"}) {
    // A new message for each name, so it starts with one reference of its own for the call to use
    // up.
    fake::Message message;
    message.name = name;
    browser.refs = 1;
    // Not one the bridge acts on, or one without its arguments: nothing
    // happens and the engine is told the message was not handled.
    EXPECT_EQ(
        render->on_process_message_received(render, browser.get(), PID_BROWSER, message.get()), 0)
        << name;
    EXPECT_EQ(browser.refs, 0) << name;
    EXPECT_EQ(message.refs, 0) << name;
    // Also holds if the argument list was fetched: a reference taken by reading it must have been
    // given back.
    EXPECT_EQ(message.arguments.refs, 0) << name;
  }
  render->base.release(Base(render));
}

}  // namespace
