// The handler's tables, its UI-thread side and the engine callbacks that post
// their event to the UI thread.
#include "client/browser/browser_process/browser_handler.h"

#include <utility>

#include "client/browser/cef/callback.h"
#include "client/browser/cef/thread.h"
#include "kit/base/thread_manager.h"

namespace comp {

using base::kUiThread;

BrowserHandler::BrowserHandler(BrowserCounter& browsers, bool off_screen_rendering)
    : browsers_(browsers), off_screen_rendering_(off_screen_rendering) {
  // The tables are filled before ShareClient can hand client_ to the engine, which reaches the
  // other tables through it.
  InstallCallbacks();
}

// Points the entries of the engine's C tables at this handler's methods. BindShare makes a getter
// of the client table hand out one of the member tables; Bind ties an event entry to a method. A
// new callback needs its method and a line here, and a new table also needs its getter bound, or
// the engine never finds it.
void BrowserHandler::InstallCallbacks() {
  using H = BrowserHandler;
  cef_client_t* client = client_.Table();
  cef::BindShare<&H::context_menu_>(client->get_context_menu_handler);
  cef::BindShare<&H::dialog_>(client->get_dialog_handler);
  cef::BindShare<&H::display_>(client->get_display_handler);
  cef::BindShare<&H::download_>(client->get_download_handler);
  cef::BindShare<&H::drag_>(client->get_drag_handler);
  cef::BindShare<&H::jsdialog_>(client->get_jsdialog_handler);
  cef::BindShare<&H::keyboard_>(client->get_keyboard_handler);
  cef::BindShare<&H::life_span_>(client->get_life_span_handler);
  cef::BindShare<&H::load_>(client->get_load_handler);
  cef::BindShare<&H::request_>(client->get_request_handler);
  cef::Bind<&H::OnProcessMessageReceived>(client->on_process_message_received);

  cef_life_span_handler_t* life_span = life_span_.Table();
  cef::Bind<&H::OnBeforePopup>(life_span->on_before_popup);
  cef::Bind<&H::OnAfterCreated>(life_span->on_after_created);
  cef::Bind<&H::DoClose>(life_span->do_close);
  cef::Bind<&H::OnBeforeClose>(life_span->on_before_close);

  cef::Bind<&H::OnBeforeContextMenu>(context_menu_.Table()->on_before_context_menu);
  cef::Bind<&H::OnContextMenuCommand>(context_menu_.Table()->on_context_menu_command);

  cef::Bind<&H::OnAddressChange>(display_.Table()->on_address_change);
  cef::Bind<&H::OnTitleChange>(display_.Table()->on_title_change);
  cef::Bind<&H::OnConsoleMessage>(display_.Table()->on_console_message);

  cef::Bind<&H::OnJSDialog>(jsdialog_.Table()->on_jsdialog);

  cef_load_handler_t* load = load_.Table();
  cef::Bind<&H::OnLoadingStateChange>(load->on_loading_state_change);
  cef::Bind<&H::OnLoadStart>(load->on_load_start);
  cef::Bind<&H::OnLoadEnd>(load->on_load_end);
  cef::Bind<&H::OnLoadError>(load->on_load_error);

  cef_request_handler_t* request = request_.Table();
  cef::Bind<&H::OnBeforeBrowse>(request->on_before_browse);
  cef::Bind<&H::OnResourceRedirect>(request->on_resource_redirect);
  cef::Bind<&H::OnQuotaRequest>(request->on_quota_request);
  cef::Bind<&H::OnCertificateError>(request->on_certificate_error);
  cef::Bind<&H::OnRenderProcessTerminated>(request->on_render_process_terminated);

  cef::Bind<&H::OnBeforeDownload>(download_.Table()->on_before_download);
  cef::Bind<&H::OnDownloadUpdated>(download_.Table()->on_download_updated);

  cef::Bind<&H::OnFileDialog>(dialog_.Table()->on_file_dialog);
  cef::Bind<&H::OnPreKeyEvent>(keyboard_.Table()->on_pre_key_event);
  // Drag callbacks stay empty: the engine decides.
}

// Works on a copy of the current browser taken from current_, so the browser stays referenced
// while its host is fetched. Empty when no browser exists yet or the last one has closed.
cef::Ref<cef_browser_host_t> BrowserHandler::GetBrowserHost() const {
  BrowserRef browser = current_.Get();
  if (!browser) return cef::Ref<cef_browser_host_t>();
  // The engine's get_host returns a reference already counted for the caller: Adopt takes it over,
  // where Retain would leak one.
  return cef::Ref<cef_browser_host_t>::Adopt(browser->get_host(browser.get()));
}

// A later call before the first creation replaces the earlier address. The flag is tested under
// the same lock that TakeFirstAddress sets it under, so an address is either picked up by the
// first creation or refused here, never stored with nobody left to load it.
bool BrowserHandler::SetFirstAddress(const cef::String& url) {
  std::lock_guard<std::mutex> lock(first_address_mutex_);
  if (first_created_) return false;
  first_address_ = url;
  return true;
}

void BrowserHandler::DropFirstAddress() {
  std::lock_guard<std::mutex> lock(first_address_mutex_);
  first_address_.reset();
}

// Runs at each creation, but only the first can find an address: from then on first_created_ makes
// SetFirstAddress refuse. With "a" set beforehand, the first browser gets "a" and a second one
// gets nullopt.
std::optional<cef::String> BrowserHandler::TakeFirstAddress() {
  std::lock_guard<std::mutex> lock(first_address_mutex_);
  first_created_ = true;
  return std::exchange(first_address_, std::nullopt);
}

AfterCreatedTasks::Remover BrowserHandler::QueueAfterCreated(std::function<void()> task) {
  return after_created_.Add(std::move(task));
}

// ---- Posted events ----------------------------------------------------------

template <typename F>
void BrowserHandler::PostToDelegate(F f) {
  // With keeps the delegate from being replaced while its weak callback is made on the engine
  // thread. Only the wrapping happens inside it; f itself runs later on the UI thread.
  delegate_.With([&](HandlerDelegate* d) {
    if (!d) return;
    // The raw d in the closure is used only if the weak callback finds the delegate still alive.
    // Events go to the delegate set at the time of posting, not to one set before the task runs.
    base::ThreadManager::PostTask(kUiThread, d->ToWeakCallback([d, f] { f(d); }));
  });
}

void BrowserHandler::OnAfterCreated(BrowserRef browser) {
  CEF_CHECK_ON(TID_UI);
  // The task holds the handler: the count must be raised even when the
  // engine drops its last reference before the task runs.
  auto h = cef::Ref<BrowserHandler>::Retain(this);
  // Loaded here rather than in the posted task, so the first page does not wait for the UI thread.
  // The lock is already released when load_url is called.
  if (std::optional<cef::String> first = TakeFirstAddress()) {
    if (FrameRef frame = cef::Ref<cef_frame_t>::Adopt(browser->get_main_frame(browser.get())))
      frame->load_url(frame.get(), first->get());
  }
  base::ThreadManager::PostTask(kUiThread, [h, browser] { h->BrowserCreatedOnUi(browser); });
}

void BrowserHandler::OnBeforeClose(BrowserRef browser) {
  CEF_CHECK_ON(TID_UI);
  // Held for the same reason as in OnAfterCreated: the count must come down even if this was the
  // engine's last reference. PostToDelegate would not do, as it posts nothing when there is no
  // delegate.
  auto h = cef::Ref<BrowserHandler>::Retain(this);
  base::ThreadManager::PostTask(kUiThread, [h, browser] { h->BrowserClosedOnUi(browser); });
}

void BrowserHandler::OnAddressChange(BrowserRef browser, FrameRef frame, const cef::String& url) {
  CEF_CHECK_ON(TID_UI);
  // Captured by value: the task runs after this callback has returned, when the engine's arguments
  // may be gone. The other posted events follow the same pattern.
  PostToDelegate(
      [browser, frame, url](HandlerDelegate* d) { d->OnAddressChange(browser, frame, url); });
}

void BrowserHandler::OnTitleChange(BrowserRef browser, const cef::String& title) {
  CEF_CHECK_ON(TID_UI);
  PostToDelegate([browser, title](HandlerDelegate* d) { d->OnTitleChange(browser, title); });
}

void BrowserHandler::OnLoadingStateChange(BrowserRef browser, bool is_loading, bool can_go_back,
                                          bool can_go_forward) {
  CEF_CHECK_ON(TID_UI);
  // The three flags are a snapshot from the time of the callback. By the time the delegate sees
  // them the browser may have moved on.
  PostToDelegate([browser, is_loading, can_go_back, can_go_forward](HandlerDelegate* d) {
    d->OnLoadingStateChange(browser, is_loading, can_go_back, can_go_forward);
  });
}

void BrowserHandler::OnLoadStart(BrowserRef browser, FrameRef frame) {
  CEF_CHECK_ON(TID_UI);
  PostToDelegate([browser, frame](HandlerDelegate* d) { d->OnLoadStart(browser, frame); });
}

void BrowserHandler::OnLoadEnd(BrowserRef browser, FrameRef frame, int http_status_code) {
  CEF_CHECK_ON(TID_UI);
  // Subframes are reported too; the frame is passed along so that the delegate can tell them from
  // the main frame.
  PostToDelegate([browser, frame, http_status_code](HandlerDelegate* d) {
    d->OnLoadEnd(browser, frame, http_status_code);
  });
}

void BrowserHandler::OnLoadError(BrowserRef browser, FrameRef frame, cef_errorcode_t error_code,
                                 const cef::String& error_text, const cef::String& failed_url) {
  CEF_CHECK_ON(TID_UI);
  // Nothing is filtered here: aborted loads and subframe failures are posted as well, and telling
  // them apart by frame and error_code is left to the delegate.
  PostToDelegate([browser, frame, error_code, error_text, failed_url](HandlerDelegate* d) {
    d->OnLoadError(browser, frame, error_code, error_text, failed_url);
  });
}

bool BrowserHandler::OnCertificateError(BrowserRef browser, cef_errorcode_t cert_error,
                                        const cef::String& request_url, cef::Ref<cef_sslinfo_t>,
                                        cef::Ref<cef_request_callback_t>) {
  CEF_CHECK_ON(TID_UI);
  // Never continued, so the engine's page that would offer to go on never
  // shows. The cancelled load then fails as merely aborted: the window hears
  // first why.
  PostToDelegate([browser, cert_error, request_url](HandlerDelegate* d) {
    d->OnCertificateRefused(browser, cert_error, request_url);
  });
  // False refuses the certificate at once. True would promise a later answer through the request
  // callback, which is let go unused.
  return false;
}

// Only reports the event. The browser itself still exists without its render process, so the
// roster, current_ and the count stay as they are until OnBeforeClose.
void BrowserHandler::OnRenderProcessTerminated(BrowserRef browser,
                                               cef_termination_status_t status) {
  CEF_CHECK_ON(TID_UI);
  PostToDelegate(
      [browser, status](HandlerDelegate* d) { d->OnRenderProcessTerminated(browser, status); });
}

// Second half of OnAfterCreated. The roster, current_ and the count are updated before the
// delegate and the queued tasks run, so both already see the new state through GetBrowser and
// BrowserCount.
void BrowserHandler::BrowserCreatedOnUi(const BrowserRef& browser) {
  KIT_CHECK_ON_THREAD(kUiThread);
  BrowserRef previous = roster_.Add(browser);
  if (previous) {
    // The browser that was current is only hidden, not closed, so BrowserClosedOnUi can bring it
    // back.
    auto host = cef::Ref<cef_browser_host_t>::Adopt(previous->get_host(previous.get()));
    if (host) host->was_hidden(host.get(), 1);
  }
  current_.Set(roster_.Current());
  browsers_.IncrementBrowserCount();
  // The browser is counted and tracked even without a delegate; only the notice is skipped.
  if (HandlerDelegate* d = delegate_.Get()) {
    (void)d->OnAfterCreated(browser);  // its answer means nothing here
    if (!off_screen_rendering_) d->UpdateWindowPos();
  }
  // Last, so that tasks from QueueAfterCreated run after the delegate has heard of the browser.
  // Those queued while this runs wait for another creation.
  after_created_.RunAll();
}

// Second half of OnBeforeClose, undoing BrowserCreatedOnUi. Suppose A was hidden when B was
// created: if B closes and the roster names A as the new current browser, A is shown again and
// reloaded.
void BrowserHandler::BrowserClosedOnUi(const BrowserRef& browser) {
  KIT_CHECK_ON_THREAD(kUiThread);
  // Lowered before the roster is searched, so the count stays paired with the creation even when
  // the browser is not found there.
  browsers_.DecrementBrowserCount();
  auto removal = roster_.Remove(browser);
  if (removal.found) {
    // Set before the next browser is shown, so engine threads stop getting the closed one. It
    // becomes empty when the roster has no browser left.
    current_.Set(roster_.Current());
    if (const BrowserRef& next = removal.new_current) {
      auto host = cef::Ref<cef_browser_host_t>::Adopt(next->get_host(next.get()));
      if (host) host->was_hidden(host.get(), 0);
      next->reload(next.get());
    }
  }
  // Told last, when GetBrowser no longer returns a browser the roster has removed, and told even
  // if the roster did not know it.
  if (HandlerDelegate* d = delegate_.Get()) d->OnBeforeClose(browser);
}

}  // namespace comp
