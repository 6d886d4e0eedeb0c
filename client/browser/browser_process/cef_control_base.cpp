/*
 * Drives one embedded browser for a UI control: operations go out to the engine through the shared
 * handler, and engine events come back as delegate calls that are passed on to the hooks windows
 * have set. Requests for a load, mute, focus or dev tools made before the browser exists are
 * remembered or queued, then carried out around its creation or first load. Calls between native
 * code and the page go through the bridge, which engine-side calls copy before use because
 * releasing the browser drops it. Release detaches the handler from the control before letting it
 * go, and a second release does nothing.
 */
#include "client/browser/browser_process/cef_control_base.h"

#include <windows.h>

#include <utility>

#include "client/browser/browser_process/address_rules.h"
#include "client/browser/browser_process/audio_mute.h"
#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/records.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"

namespace comp {
namespace {

// Reinterprets the engine's characters without copying, so the result is valid only as long as the
// string behind `v`. The assertion guards the character size the cast relies on.
std::u16string_view U16(cef::Utf16View v) {
  static_assert(sizeof(cef_char16_t) == sizeof(char16_t), "engine strings are UTF-16");
  return std::u16string_view(reinterpret_cast<const char16_t*>(v.data()), v.size());
}

}  // namespace

CefControlBase::CefControlBase() = default;

// Covers a control whose browser was not released earlier; after an earlier release the handler is
// already empty and this returns at once.
CefControlBase::~CefControlBase() { ReleaseBrowser(); }

// Empty both when there is no handler and when the handler has no browser yet, so callers need
// only one test.
BrowserRef CefControlBase::GetBrowser() const {
  return browser_handler_ ? browser_handler_->GetBrowser() : BrowserRef();
}

void CefControlBase::LoadURL(const cef::String& url) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (!browser_handler_) return;
  if (BrowserRef browser = browser_handler_->GetBrowser()) {
    // The engine's C interface returns a frame reference that the caller owns; adopting it
    // releases it at the end of the scope.
    auto frame = FrameRef::Adopt(browser->get_main_frame(browser.get()));
    if (frame) frame->load_url(frame.get(), url.get());
    return;
  }
  // Loaded by the engine as it makes the browser; after that moment, right
  // after the browser exists, bound weakly, so a control gone by then loads
  // nothing.
  if (browser_handler_->SetFirstAddress(url)) return;
  (void)browser_handler_->QueueAfterCreated(ToWeakCallback([this, url] { LoadURL(url); }));
}

void CefControlBase::GoBack() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (BrowserRef b = GetBrowser()) b->go_back(b.get());
}

void CefControlBase::GoForward() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (BrowserRef b = GetBrowser()) b->go_forward(b.get());
}

void CefControlBase::Refresh() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (BrowserRef b = GetBrowser()) b->reload(b.get());
}

void CefControlBase::StopLoad() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (BrowserRef b = GetBrowser()) b->stop_load(b.get());
}

// Unlike LoadURL, nothing is queued here: without a browser or a main frame the page is dropped.
void CefControlBase::ShowOwnPage(const std::string& html, const cef::String& url) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  BrowserRef b = GetBrowser();
  if (!b) return;
  auto frame = FrameRef::Adopt(b->get_main_frame(b.get()));
  if (frame) frame->load_string(frame.get(), cef::String::FromUtf8(html).get(), url.get());
}

void CefControlBase::SetAudioMuted(bool muted) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  // Stored first: without a browser yet, the first load start delivers it.
  audio_muted_ = muted;
  // Reaches the page showing now; OnLoadStart repeats the mute for each later main document.
  if (BrowserRef b = GetBrowser()) SendAudioMuted(b.get(), muted);
}

void CefControlBase::FocusBrowser() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  auto host =
      browser_handler_ ? browser_handler_->GetBrowserHost() : cef::Ref<cef_browser_host_t>();
  // Written on both outcomes: a missing host records the request for OnAfterCreated, while a
  // present one clears any older request so it cannot take the focus again later.
  focus_wanted_ = !host;
  if (host) host->set_focus(host.get(), 1);
}

// Needs a live browser even for a global function, so it returns false when called before
// creation. The browser passed to the bridge is what limits a function to this browser; a global
// one is registered with null instead.
bool CefControlBase::RegisterNativeFunction(const std::wstring& name, NativeFunction function,
                                            bool global) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  BrowserRef b = GetBrowser();
  if (!browser_handler_ || !b || !bridge_) return false;
  cef::String engine_name = cef::String::FromUtf8(cef::Utf16ToUtf8(cef::WideToUtf16(name)));
  return bridge_->RegisterNativeFunction(engine_name, std::move(function),
                                         global ? nullptr : b.get());
}

// When this returns false for want of a browser or bridge, `callback` is destroyed without having
// been called.
bool CefControlBase::CallJSFunction(const std::wstring& name, const std::string& params_json,
                                    PageFunctionCallback callback, int64_t frame_id) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  BrowserRef b = GetBrowser();
  if (!b || !bridge_) return false;
  return bridge_->CallJSFunction(cef::String::FromWide(name), params_json, b.get(), frame_id,
                                 std::move(callback));
}

// Returns true on every path, including those that open nothing yet, so the result does not tell
// whether a window is showing. A request made before the browser exists is queued and runs this
// method again after creation.
bool CefControlBase::OpenDevToolsWindow(ui::Control* view) {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (devtools_open_) return true;
  if (!browser_handler_) return true;
  if (!browser_handler_->GetBrowser()) {
    // One queued open is enough: a repeated request keeps the first task and its remover.
    if (!pending_devtools_) {
      pending_devtools_ = browser_handler_->QueueAfterCreated(ToWeakCallback([this, view] {
        // Cleared before the window opens, since CloseDevToolsWindow tests the pending task first
        // and would otherwise return without closing the real window.
        pending_devtools_ = nullptr;
        OpenDevToolsWindow(view);
      }));
    }
    return true;
  }
  auto host = browser_handler_->GetBrowserHost();
  if (!host) return true;
  const auto info = cef::WindowInfo::Popup(L"cef_devtools", 900, 700);
  const cef_browser_settings_t settings = cef::DefaultBrowserSettings();
  const cef_point_t no_element{};
  CefManager* manager = CefManager::GetInstance();
  // Dev tools get a handler of their own, so their loads, titles and popups do not run this
  // control's hooks.
  cef::Ref<BrowserHandler> devtools_handler =
      cef::New<BrowserHandler>(*manager, manager->IsOffScreenRendering());  // no delegate
  host->show_dev_tools(host.get(), info.get(), devtools_handler->ShareClient(), &settings,
                       &no_element);
  devtools_open_ = true;
  if (devtools_visibility_) devtools_visibility_(true);
  return true;
}

void CefControlBase::CloseDevToolsWindow() {
  KIT_CHECK_ON_THREAD(base::kUiThread);
  if (pending_devtools_) {
    // Asked to open before the browser existed: it never opens now.
    pending_devtools_();
    pending_devtools_ = nullptr;
    // No window was shown, so the visibility hook is not told of a closing.
    return;
  }
  if (!devtools_open_) return;
  auto host =
      browser_handler_ ? browser_handler_->GetBrowserHost() : cef::Ref<cef_browser_host_t>();
  if (!host) return;
  host->close_dev_tools(host.get());
  devtools_open_ = false;
  if (devtools_visibility_) devtools_visibility_(false);
}

// The order matters: dev tools close first, then the browser window is moved out of the host, then
// the browser is closed, and only then is the handler detached and released.
void CefControlBase::ReleaseBrowser() {
  if (!browser_handler_) return;
  if (auto host = browser_handler_->GetBrowserHost()) {
    // Dev tools first: shutting the engine down with them open has crashed.
    if (devtools_open_) host->close_dev_tools(host.get());
    // Reset without calling the visibility hook, unlike CloseDevToolsWindow.
    devtools_open_ = false;
    HWND window = host->get_window_handle(host.get());
    // Only a child window needs moving: Windows destroys children together with their parent,
    // which would take the browser's window away before the engine has finished closing it.
    if (window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
      // Outlives the host window until the engine closes it.
      SetParent(window, GetDesktopWindow());
    }
    // The 1 forces the close, so a page's unload prompt cannot hold it up.
    host->close_browser(host.get(), 1);
    CefManager::GetInstance()->BrowserClosing();
  }
  // The handler is reference-counted and the engine may still hold it after the reset below.
  // Clearing the address, window and delegate first keeps late events from reaching a control that
  // is gone.
  browser_handler_->DropFirstAddress();
  browser_handler_->SetHostWindow(nullptr);
  browser_handler_->SetHandlerDelegate(nullptr);
  browser_handler_.reset();
  bridge_.reset();
}

// ---- HandlerDelegate ---------------------------------------------------------

void CefControlBase::OnBeforeContextMenu(BrowserRef browser, FrameRef frame,
                                         cef_context_menu_params_t* params,
                                         cef_menu_model_t* model) {
  (void)browser, (void)frame;
  before_menu_.Call(params, model);
}

bool CefControlBase::OnContextMenuCommand(BrowserRef browser, FrameRef frame,
                                          cef_context_menu_params_t* params, int command_id,
                                          cef_event_flags_t event_flags) {
  (void)browser, (void)frame;
  return menu_command_.Call(params, command_id, event_flags);
}

// The plain address hook runs for a change in any frame, whereas the stored address and the
// main-address hook follow the main frame only.
void CefControlBase::OnAddressChange(BrowserRef browser, FrameRef frame, const cef::String& url) {
  (void)browser;
  if (address_change_) address_change_(url.ToWide());
  if (!frame || !frame->is_main(frame.get())) return;
  // Copied before the member is overwritten, because both the comparison and the hook need the old
  // address. On the first change it is empty.
  cef::String previous = main_frame_url_;
  main_frame_url_ = cef::TakeString(frame->get_url(frame.get()));
  if (main_address_change_ &&
      MainAddressChanged(U16(previous.view()), U16(main_frame_url_.view()))) {
    main_address_change_(previous, main_frame_url_);
  }
}

void CefControlBase::OnTitleChange(BrowserRef browser, const cef::String& title) {
  (void)browser;
  if (title_change_) title_change_(title.ToWide());
}

void CefControlBase::OnLoadingStateChange(BrowserRef browser, bool is_loading, bool can_go_back,
                                          bool can_go_forward) {
  (void)browser;
  if (loading_state_) loading_state_(is_loading, can_go_back, can_go_forward);
  // These events carry no code or address, so a watcher must tell them apart by kind alone.
  if (load_watch_) {
    load_watch_({is_loading ? LoadEvent::Kind::kLoading : LoadEvent::Kind::kIdle, 0, {}});
  }
}

void CefControlBase::OnLoadStart(BrowserRef browser, FrameRef frame) {
  // A new main document may live in a new render process, which has not
  // heard of the mute yet.
  if (audio_muted_ && browser && frame && frame->is_main(frame.get())) {
    SendAudioMuted(browser.get(), true);
  }
  // Runs for subframes too, so one page can trigger it several times; the watcher below hears the
  // main frame only.
  if (load_start_) load_start_();
  if (load_watch_ && frame && frame->is_main(frame.get())) {
    load_watch_({LoadEvent::Kind::kMainStart, 0, {}});
  }
}

void CefControlBase::OnLoadEnd(BrowserRef browser, FrameRef frame, int http_status_code) {
  (void)browser;
  if (load_end_) load_end_(http_status_code);
  if (load_watch_ && frame && frame->is_main(frame.get())) {
    // A main page answered with 404 arrives as kMainEnd with code 404 and the frame's own address,
    // not as kMainError.
    load_watch_(
        {LoadEvent::Kind::kMainEnd, http_status_code, cef::TakeWide(frame->get_url(frame.get()))});
  }
}

void CefControlBase::OnLoadError(BrowserRef browser, FrameRef frame, cef_errorcode_t error_code,
                                 const cef::String& error_text, const cef::String& failed_url) {
  (void)browser;
  if (load_error_) load_error_(error_code, error_text, failed_url);
  if (load_watch_ && frame && frame->is_main(frame.get())) {
    // Carries the address that failed rather than asking the frame, which may name a different
    // page.
    load_watch_({LoadEvent::Kind::kMainError, static_cast<int>(error_code), failed_url.ToWide()});
  }
}

void CefControlBase::OnCertificateRefused(BrowserRef browser, cef_errorcode_t cert_error,
                                          const cef::String& request_url) {
  (void)browser;
  if (load_watch_) {
    load_watch_(
        {LoadEvent::Kind::kCertificateRefused, static_cast<int>(cert_error), request_url.ToWide()});
  }
}

bool CefControlBase::OnBeforePopup(BrowserRef browser, FrameRef frame,
                                   const cef::String& target_url,
                                   const cef::String& target_frame_name,
                                   cef_window_open_disposition_t target_disposition,
                                   bool user_gesture, const cef_popup_features_t& popup_features,
                                   cef_window_info_t* window_info, cef_client_t** client,
                                   cef_browser_settings_t* settings, int* no_javascript_access) {
  (void)browser, (void)frame, (void)target_frame_name, (void)target_disposition, (void)user_gesture,
      (void)popup_features, (void)window_info, (void)client, (void)settings,
      (void)no_javascript_access;
  // A popup without an address never reaches the hook, and false is returned for it.
  if (target_url.empty()) return false;
  return popup_.Call(target_url.ToWide());
}

bool CefControlBase::OnAfterCreated(BrowserRef browser) {
  if (focus_wanted_) {
    HWND window = browser_handler_ ? browser_handler_->GetHostWindow() : nullptr;
    // Cleared before FocusBrowser, which may set it again if the host is missing. If the window is
    // not in the foreground now, the request is dropped rather than kept for later.
    focus_wanted_ = false;
    if (window && GetForegroundWindow() == window) FocusBrowser();
  }
  if (after_created_) after_created_(browser);
  return false;
}

void CefControlBase::OnBeforeClose(BrowserRef browser) {
  if (before_close_) before_close_(browser);
}

bool CefControlBase::OnBeforeBrowse(BrowserRef browser, FrameRef frame,
                                    cef::Ref<cef_request_t> request, bool is_redirect) {
  return before_navigate_.Call(browser, frame, request, is_redirect);
}

void CefControlBase::OnRenderProcessTerminated(BrowserRef browser,
                                               cef_termination_status_t status) {
  (void)browser;
  if (render_terminated_) render_terminated_(status);
}

void CefControlBase::OnBeforeDownload(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                      const cef::String& suggested_name,
                                      cef::Ref<cef_before_download_callback_t> callback) {
  before_download_.Call(browser, item, suggested_name, callback);
}

void CefControlBase::OnDownloadUpdated(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                       cef::Ref<cef_download_item_callback_t> callback) {
  download_updated_.Call(browser, item, callback);
}

bool CefControlBase::OnFileDialog(BrowserRef browser, cef_file_dialog_mode_t mode,
                                  const cef::String& title, const cef::String& default_file_path,
                                  cef_string_list_t accept_filters, int selected_accept_filter,
                                  cef::Ref<cef_file_dialog_callback_t> callback) {
  (void)browser;
  // The filter list is an engine handle passed on uncopied, so a hook that answers later should
  // take what it needs from it during the call.
  return file_dialog_.Call(mode, title, default_file_path, accept_filters, selected_accept_filter,
                           callback);
}

bool CefControlBase::OnExecuteNativeFunction(const cef::String& function_name,
                                             const cef::String& params, int js_callback_id,
                                             BrowserRef browser) {
  // The local copy keeps the bridge alive through the call even if ReleaseBrowser resets the
  // member meanwhile.
  std::shared_ptr<CefJSBridge> bridge = bridge_;
  if (!bridge) return false;
  // Recorded before the function runs, so a page reply that arrives during the call already finds
  // the thread to go to. Each call overwrites it, so the latest caller's thread wins.
  native_call_thread_.store(base::ThreadManager::CurrentThreadId());
  return bridge->ExecuteNativeFunction(function_name, params, js_callback_id, browser.get());
}

bool CefControlBase::OnExecuteNativeCallback(int cpp_callback_id, const cef::String& json) {
  std::shared_ptr<CefJSBridge> bridge = bridge_;
  if (!bridge) return false;
  const int thread = native_call_thread_.load();
  // The initial -1 means no page has called a native function yet; the reply then runs on the
  // current thread and its real result is returned.
  if (thread == -1) return bridge->ExecuteNativeCallback(cpp_callback_id, json);
  // The task owns its own reference to the bridge and does not touch the control, so it may run
  // after the control is gone.
  base::ThreadManager::PostTask(thread, [bridge, cpp_callback_id, json] {
    bridge->ExecuteNativeCallback(cpp_callback_id, json);
  });
  // The posted reply has not necessarily run yet, so false here says nothing about its outcome.
  return false;
}

}  // namespace comp
