// Test host of the browser control: a kit window holding one
// CefNativeControl, driven by its fixture pages through the bridge (native
// function "HostCommand") and reporting through host_report.h.
//   --host-url=<address>   first page, loaded before the browser exists
//   --mute-first=1         muted before the browser exists
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/browser_process/cef_native_control.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/records.h"
#include "client/browser/cef/string.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "kit/ui/box.h"
#include "kit/ui/button.h"
#include "kit/ui/window.h"
#include "platform/text/utf.h"
#include "tests/browser/engine/host_report.h"
#include "tests/lib/testkit/host_thread.h"
#include "tests/lib/testkit/program.h"

namespace {

// The value of "key":"value" or "key":number in a flat JSON object.
std::string JsonField(const std::string& json, const std::string& key) {
  // Works on compact JSON only: the colon must follow the key's closing quote and the value must
  // follow the colon, with no spaces. In {"op":"resize","w":640} the key "w" gives "640" and "op"
  // gives "resize". A missing key gives "", and a string value ends at the next quote, so escaped
  // quotes are not understood.
  const std::string quoted = "\"" + key + "\":";
  size_t at = json.find(quoted);
  if (at == std::string::npos) return "";
  at += quoted.size();
  if (at < json.size() && json[at] == '"') {
    size_t end = json.find('"', at + 1);
    return end == std::string::npos ? "" : json.substr(at + 1, end - at - 1);
  }
  // A number runs up to the next comma or brace. Without either, `end` is npos and substr takes
  // the rest of the text.
  size_t end = json.find_first_of(",}", at);
  return json.substr(at, end - at);
}

// Reports the termination notice the control itself ignores.
class ReportingControl : public comp::CefNativeControl {
 public:
  void OnRenderProcessTerminated(comp::BrowserRef browser,
                                 cef_termination_status_t status) override {
    // The report goes out first, so the test sees the termination before anything that the next
    // load reports.
    host::Report("render_terminated " + std::to_string(static_cast<int>(status)));
    comp::CefNativeControl::OnRenderProcessTerminated(browser, status);
    // The host goes on with a page of its own.
    if (!after_kill_.empty()) LoadURL(cef::String::FromUtf8(after_kill_));
  }
  bool FocusedNodeEditable() const {
    // There may be no handler yet, and that counts as not editable.
    return browser_handler_ && browser_handler_->IsFocusedNodeEditable();
  }
  // UTF-8 address to load after the renderer has died, set by the "kill_renderer" command. Empty
  // means no load follows. It is not cleared after use, so a later termination loads it again.
  std::string after_kill_;
};

// Must be created with new, because the window deletes itself in its final message. Its control_
// is a plain pointer, set by Host, that HandleMessage needs in order to report on the browser.
class HostWindow : public ui::Window {
 public:
  std::wstring GetWindowClassName() const override { return L"Orvel_ControlHost"; }
  ReportingControl* control_ = nullptr;

 protected:
  // Whether the control let its browser go while this window still existed:
  // the engine's window moved out of it, the control holding no browser.
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // Only WM_DESTROY is looked at, and only once the control is known. The engine's window handle
    // has to be fetched before the base class handles the message, since afterwards the control
    // may hold no browser to ask.
    if (msg != WM_DESTROY || !control_) return ui::Window::HandleMessage(msg, wparam, lparam);
    HWND browser_window = nullptr;
    if (comp::BrowserRef b = control_->GetBrowser()) {
      auto host = cef::Ref<cef_browser_host_t>::Adopt(b->get_host(b.get()));
      if (host) browser_window = host->get_window_handle(host.get());
    }
    LRESULT r = ui::Window::HandleMessage(msg, wparam, lparam);
    // "outside 1" needs a browser window that still exists and whose direct parent is no longer
    // this window. If there was no browser, or its window is already gone, the answer is 0. A
    // clean release therefore reads "released 1 outside 1".
    const bool outside = browser_window && IsWindow(browser_window) &&
                         GetAncestor(browser_window, GA_PARENT) != hwnd_;
    host::Report(std::string("at_destroy released ") + (control_->GetBrowser() ? "0" : "1") +
                 " outside " + (outside ? "1" : "0"));
    return r;
  }

 public:
  void OnFinalMessage(HWND) override {
    host::Report("window_destroyed");
    // The loop is told to quit only once the window is gone. Deleting comes last, as no member may
    // be touched after it.
    comp::CefManager::GetInstance()->PostQuitMessage(0);
    delete this;
  }
};

// Owns the test's state and answers the page's commands. The hooks and posted tasks capture
// `this`, so the object has to outlive the loop that runs them; wWinMain keeps it until Run
// returns.
class Host : public testkit::HostThread {
 public:
  Host() : HostThread("MainThread") {}

 private:
  void Start() override {
    // Not owned here: the window deletes itself in OnFinalMessage, and window_ must not be used
    // after that.
    window_ = new HostWindow();
    window_->Create(nullptr, L"control_host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, false,
                    ui::UiRect(0, 0, 800, 600));
    auto* root = new ui::VBox();
    window_->AttachRoot(root);
    control_ = new ReportingControl();
    window_->control_ = control_;
    control_->SetName(L"cef_control");
    // Four different margins, so that two sides mixed up in the layout would change the numbers
    // Geometry replies with.
    control_->SetMargin(ui::UiRect(10, 20, 30, 40));
    root->Add(control_);
    other_ = new ui::Button();  // somewhere else to put the focus
    other_->SetName(L"btn_other");
    other_->SetFixedHeight(30);
    root->Add(other_);
    window_->ShowWindow(true, true);
    // The hooks have to be in place before the LoadURL below, or the end of the first load could
    // pass without registering "HostCommand", and the page could give no commands.
    SetHooks();
    // Before the browser exists: the load waits for it, a mute is kept.
    if (host::SwitchValue(L"mute-first", L"") == L"1") control_->SetAudioMuted(true);
    host::Report(std::string("load_url browser_exists ") + (control_->GetBrowser() ? "1" : "0"));
    control_->LoadURL(
        cef::String(cef::WideToUtf16(host::SwitchValue(L"host-url", L"about:blank"))));
  }

  void Stop() override {
    // Reports how many browsers the manager still counts when the loop has ended, which shows
    // whether one was left over.
    host::Report("loop_ended count " +
                 std::to_string(comp::CefManager::GetInstance()->BrowserCount()));
  }

  void SetHooks() {
    // Runs at each load end, so both registrations are tried again for each page. "registered" is
    // reported only when HostCommand was accepted.
    control_->SetLoadEndCallback([this](int status) {
      host::Report("load_end " + std::to_string(status));
      // The client registers from its load-end hook; later attempts fail.
      const bool first = control_->RegisterNativeFunction(
          L"HostCommand",
          [this](const std::string& params, comp::NativeReplyFunction reply) {
            Command(params, std::move(reply));
          },
          false);
      if (first) host::Report("registered");
      control_->RegisterNativeFunction(
          L"Echo",
          [](const std::string& params, comp::NativeReplyFunction reply) {
            // The first argument of a reply tells whether the call failed. The parameters go in
            // unquoted, so they must be a JSON value themselves: {"a":1} comes back as
            // {"echo":{"a":1}}.
            reply(false, "{\"echo\":" + params + "}");
          },
          false);
    });
    control_->SetPopupCallback([](const std::wstring& url) {
      // The fixture page chooses the outcome through its address: one containing "inplace" returns
      // true and is reported as "load", another returns false and is reported as "drop".
      const bool here = url.find(L"inplace") != std::wstring::npos;
      host::Report("popup " + platform::WideToUtf8(url) + (here ? " load" : " drop"));
      return here;
    });
    control_->SetAddressChangeCallback(
        [](const std::wstring& url) { host::Report("address " + platform::WideToUtf8(url)); });
    control_->SetDevToolsVisibilityCallback(
        [](bool visible) { host::Report(std::string("devtools ") + (visible ? "1" : "0")); });
  }

  std::string Geometry() {
    // get_host hands over a reference, which Adopt takes, so it is released when `host` goes out
    // of scope. Without a browser the rectangle stays all zeros and "visible" is false.
    auto host = control_->GetBrowser()
                    ? cef::Ref<cef_browser_host_t>::Adopt(
                          control_->GetBrowser()->get_host(control_->GetBrowser().get()))
                    : cef::Ref<cef_browser_host_t>();
    HWND browser = host ? host->get_window_handle(host.get()) : nullptr;
    RECT r{};
    if (browser) {
      GetWindowRect(browser, &r);
      // Turns the screen rectangle into client coordinates of the host window, treating the RECT
      // as two points. With the client area at 100,200 on the screen, a browser at 110,220 becomes
      // 10,20 and can be compared with the control's own position, sent as cx, cy, cw and ch.
      MapWindowPoints(HWND_DESKTOP, window_->GetHWND(), reinterpret_cast<POINT*>(&r), 2);
    }
    const ui::UiRect c = control_->GetPos();
    return "{\"x\":" + std::to_string(r.left) + ",\"y\":" + std::to_string(r.top) +
           ",\"w\":" + std::to_string(r.right - r.left) +
           ",\"h\":" + std::to_string(r.bottom - r.top) +
           ",\"visible\":" + (browser && IsWindowVisible(browser) ? "true" : "false") +
           ",\"cx\":" + std::to_string(c.left) + ",\"cy\":" + std::to_string(c.top) +
           ",\"cw\":" + std::to_string(c.GetWidth()) + ",\"ch\":" + std::to_string(c.GetHeight()) +
           "}";
  }

  // Replies after the window had its next layout.
  void ReplyGeometryLater(comp::NativeReplyFunction reply) {
    // UpdateWindow has the invalidated window painted at once instead of when the queue is empty.
    // The measuring then waits another 100 ms.
    InvalidateRect(window_->GetHWND(), nullptr, FALSE);
    UpdateWindow(window_->GetHWND());
    base::ThreadManager::PostDelayedTask(
        0, [this, reply] { reply(false, Geometry()); }, 100);
  }

  // Replies once `done()` holds, checking every 100 ms for up to 20 s.
  void ReplyWhen(std::function<bool()> done, std::function<std::string()> answer,
                 comp::NativeReplyFunction reply, int tries = 200) {
    // The first check is made at once, so a condition that already holds is answered without
    // delay. When the tries have run down to 0 the reply is marked as failed, but still carries
    // the answer, so the test can see the state it got stuck in.
    if (done() || tries == 0) {
      reply(tries == 0, answer());
      return;
    }
    // A posted task instead of a sleep keeps the message loop running, which the awaited change
    // may depend on. The lambda copies its functions because the caller's are gone by then.
    base::ThreadManager::PostDelayedTask(
        0, [=] { ReplyWhen(done, answer, reply, tries - 1); }, 100);
  }

  // The dev-tools window of this process (other tests may have their own).
  static HWND FindDevTools() {
    // The callback below cannot capture anything, so the result travels through its LPARAM.
    struct Search {
      HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          wchar_t text[64] = {};
          GetWindowTextW(w, text, 64);
          // The title must match exactly and the process must be this one. Returning TRUE goes on
          // to the next top-level window, FALSE ends the search at the first match.
          if (pid != GetCurrentProcessId() || std::wstring(text) != L"cef_devtools") return TRUE;
          reinterpret_cast<Search*>(l)->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static std::string DevToolsWindow() {
    HWND w = FindDevTools();
    RECT r{};
    if (w) GetWindowRect(w, &r);
    // GetParent also returns the owner of a popup window, so "top_level" is true only for a window
    // with neither parent nor owner. With no window found the size is 0 by 0.
    return std::string("{\"found\":") + (w ? "true" : "false") +
           ",\"w\":" + std::to_string(r.right - r.left) +
           ",\"h\":" + std::to_string(r.bottom - r.top) +
           ",\"top_level\":" + (w && !GetParent(w) ? "true" : "false") + "}";
  }

  // Whether the keyboard focus is in the engine's browser window.
  std::string FocusState() {
    HWND browser = nullptr;
    if (auto b = control_->GetBrowser()) {
      auto h = cef::Ref<cef_browser_host_t>::Adopt(b->get_host(b.get()));
      browser = h ? h->get_window_handle(h.get()) : nullptr;
    }
    // GetFocus sees only windows attached to the calling thread's message queue, so focus held
    // elsewhere reads as null and gives false.
    HWND focus = GetFocus();
    const bool in_engine = browser && focus && (focus == browser || IsChild(browser, focus));
    return std::string("{\"engine_focused\":") + (in_engine ? "true" : "false") + "}";
  }

  // Runs one command from the page. The reply can be given at once, from a later task or from a
  // page callback, or be kept in held_, so each branch has to see to its own.
  void Command(const std::string& params, comp::NativeReplyFunction reply) {
    const std::string op = JsonField(params, "op");
    // Handled before the "command" line below, so a page's own findings appear in the report only
    // as "page" with the full parameters.
    if (op == "report") {
      host::Report("page " + params);
      reply(false, "{}");
      return;
    }
    host::Report("command " + op);
    if (op == "geometry") {
      reply(false, Geometry());
    } else if (op == "resize") {
      // Both sizes are required, as std::stoi throws on the "" of a missing field. They are the
      // outer size of the window, frame included; SWP_NOMOVE makes the two zeros for the position
      // irrelevant.
      SetWindowPos(window_->GetHWND(), nullptr, 0, 0, std::stoi(JsonField(params, "w")),
                   std::stoi(JsonField(params, "h")), SWP_NOMOVE | SWP_NOZORDER);
      ReplyGeometryLater(reply);
    } else if (op == "hide" || op == "show") {
      control_->SetVisible(op == "show");
      ReplyGeometryLater(reply);
    } else if (op == "devtools_open") {
      control_->OpenDevToolsWindow(nullptr);
      // Opening may take a while, so the reply waits until the window can be found. The same
      // answer function serves closing, where "found" should then be false.
      ReplyWhen([] { return FindDevTools() != nullptr; }, DevToolsWindow, reply);
    } else if (op == "devtools_close") {
      control_->CloseDevToolsWindow();
      ReplyWhen([] { return FindDevTools() == nullptr; }, DevToolsWindow, reply);
    } else if (op == "wait_flag") {
      // A file the test writes next to the host once it has looked.
      const std::wstring flag = testkit::ProgramFolder() + L"flag_" +
                                cef::Utf16ToWide(cef::Utf8ToUtf16(JsonField(params, "name")));
      // 600 checks, 100 ms apart, give the test about 60 s instead of the usual 20 s.
      ReplyWhen([flag] { return GetFileAttributesW(flag.c_str()) != INVALID_FILE_ATTRIBUTES; },
                [] { return std::string("{}"); }, reply, 600);
    } else if (op == "plain_open") {
      // A browser whose handler has no delegate, in a window of its own.
      comp::CefManager* manager = comp::CefManager::GetInstance();
      // plain_handler_ keeps one reference for "plain_close", while ShareClient below hands the
      // engine another. The reply does not wait for the browser, so it says only that creation was
      // asked for.
      plain_handler_ = cef::New<comp::BrowserHandler>(*manager, manager->IsOffScreenRendering());
      const auto info = cef::WindowInfo::Popup(L"plain_browser", 500, 400, 850, 50);
      const cef_browser_settings_t settings = cef::DefaultBrowserSettings();
      cef::String url = cef::String::FromUtf8(JsonField(params, "url"));
      cef::Api().browser_host_create_browser(info.get(), plain_handler_->ShareClient(), url.get(),
                                             &settings, nullptr);
      reply(false, "{}");
    } else if (op == "plain_close") {
      if (auto h =
              plain_handler_ ? plain_handler_->GetBrowserHost() : cef::Ref<cef_browser_host_t>()) {
        // The 1 forces the close, so a page's unload prompt cannot hold it up.
        h->close_browser(h.get(), 1);
      }
      // Gives up only the host's reference; those held by the engine keep the handler alive while
      // the browser closes.
      plain_handler_.reset();
      reply(false, "{}");
    } else if (op == "focused_editable") {
      reply(false,
            std::string("{\"editable\":") + (control_->FocusedNodeEditable() ? "true}" : "false}"));
    } else if (op == "focus_control" || op == "focus_other") {
      window_->SetFocusControl(op == "focus_control" ? static_cast<ui::Control*>(control_)
                                                     : other_);
      // The focus is read 300 ms after the request, to give the engine's window time to take or
      // lose it.
      base::ThreadManager::PostDelayedTask(
          0, [this, reply] { reply(false, FocusState()); }, 300);
    } else if (op == "mute" || op == "unmute") {
      control_->SetAudioMuted(op == "mute");
      reply(false, "{}");
    } else if (op == "call_page") {
      // A function the page registered, called from here; its result goes
      // back to the page as this command's reply.
      const bool sent = control_->CallJSFunction(L"pageAdd", "{\"a\":2,\"b\":40}",
                                                 [reply](const std::string& result) {
                                                   host::Report("page_result " + result);
                                                   reply(false, result);
                                                 });
      // A call that could not be sent gets its failure reply here, so the page is not left
      // waiting.
      if (!sent) reply(true, "{\"message\":\"not sent\"}");
    } else if (op == "hold") {
      held_.push_back(reply);  // answered only by "release_held"
    } else if (op == "release_held") {
      // Counted before the list is cleared. The held replies go out first, then this command's own
      // with their number.
      const size_t n = held_.size();
      for (auto& late : held_) late(false, "{\"late\":true}");
      held_.clear();
      reply(false, "{\"released\":" + std::to_string(n) + "}");
    } else if (op == "pending_native") {
      reply(false, "{\"pending\":" +
                       std::to_string(control_->GetBridge()->PendingNativeCallbacks()) + "}");
    } else if (op == "kill_renderer") {
      // Has to be set before the kill, because the termination notice reads it. The reply also
      // goes first, as the page waiting for it dies with its renderer.
      control_->after_kill_ = JsonField(params, "then");
      reply(false, "{}");
      control_->LoadURL(cef::String(cef::WideToUtf16(L"chrome://kill")));
    } else if (op == "load") {
      // Answered before the load, which replaces the page that is waiting for the reply.
      reply(false, "{}");
      control_->LoadURL(cef::String::FromUtf8(JsonField(params, "url")));
    } else if (op == "close") {
      // Answered before closing, because closing takes the page and its browser down.
      reply(false, "{}");
      window_->Close();
    } else {
      reply(true, "{\"message\":\"unknown op\"}");
    }
  }

  HostWindow* window_ = nullptr;
  ReportingControl* control_ = nullptr;
  ui::Control* other_ = nullptr;
  // Set from "plain_open" to "plain_close"; null otherwise, which "plain_close" allows for.
  cef::Ref<comp::BrowserHandler> plain_handler_;
  std::vector<comp::NativeReplyFunction> held_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  comp::CefManager* manager = comp::CefManager::GetInstance();
  manager->PrepareRuntimeEnvironment();
  cef::SettingsScope settings;
  const std::wstring cache = testkit::ProgramFolder() + L"cef_temp\\";
  // A process for which Initialize returns false ends here without a report, so "browser_process"
  // comes only from the one that goes on to run the window.
  if (!manager->Initialize(cache, settings.get(), false)) return 0;
  host::Report("browser_process");
  {
    // The inner scope destroys the host, with its handler reference and held replies, before the
    // engine is shut down.
    Host thread;
    thread.Run();
  }
  manager->Shutdown();
  host::Report("shutdown_done");
  return 0;
}
