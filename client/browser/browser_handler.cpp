#include "client/browser/browser_handler.h"

#include <utility>

#include "client/browser/cef/exports.h"
#include "client/browser/cef_manager.h"
#include "client/browser/handler_rules.h"
#include "kit/base/thread_manager.h"

namespace comp {
namespace {

constexpr int kUiThread = 0;

// Takes over a reference that is already counted and adds none. Calling it without keeping the
// result releases the reference at once, which is how callbacks discard arguments they do not use.
template <typename T>
cef::Ref<T> Adopt(T* p) {
  return cef::Ref<T>::Adopt(p);
}

// The engine's string arguments last only for the duration of the callback, so anything handed to
// a posted task goes through this copy first.
cef::String Copy(const cef_string_t* s) { return cef::String(cef::View(s)); }

// Leads from an engine table back to the handler that contains it. Struct is deduced from the
// argument, so one function serves the client table and every handler table.
template <typename Struct>
BrowserHandler* Owner(Struct* self) {
  return cef::Interface<Struct>::template OwnerOf<BrowserHandler>(self);
}

}  // namespace

// The engine's entry points. Every object the engine passes in carries a
// reference that is adopted here, used or not.
struct HandlerCallbacks {
  // ---- CefClient ----
  template <typename Struct, cef::Interface<Struct> BrowserHandler::*member>
  static Struct* CEF_CALLBACK Get(cef_client_t* self) {
    // The member pointer is a template argument, so each getter becomes a separate plain function
    // that fits a C table slot. Share adds the reference that the engine expects on a returned
    // object.
    return (Owner(self)->*member).Share();
  }

  static int CEF_CALLBACK OnProcessMessageReceived(cef_client_t* self, cef_browser_t* browser,
                                                   cef_process_id_t source,
                                                   cef_process_message_t* message) {
    (void)source;
    BrowserRef b = Adopt(browser);
    auto m = Adopt(message);
    BrowserHandler* h = Owner(self);
    if (!m) return 0;
    // The name alone decides the kind; the kind then fixes how the arguments below are laid out
    // and what is answered.
    const BrowserMessage kind = ClassifyBrowserMessage(cef::TakeUtf8(m->get_name(m.get())));
    auto args = Adopt(m->get_argument_list(m.get()));
    // Without an argument list there is nothing to deliver, yet the answer still follows from the
    // kind, as it does at the end.
    if (!args) return BrowserMessageAnswer(kind) ? 1 : 0;
    cef_list_value_t* a = args.get();
    // Strings returned by get_string belong to the caller. The text is copied into an owned string
    // before the original is freed, and the free is skipped for null.
    auto take = [](cef_string_userfree_t s) {
      cef::String out(cef::View(s));
      if (s) cef::Api().string_userfree_utf16_free(s);
      return out;
    };
    switch (kind) {
      case BrowserMessage::kFocusedNodeChanged:
        // Kept in the handler itself, so it is up to date even while no delegate is set.
        h->focused_node_editable_.store(a->get_bool(a, 0) != 0);
        break;
      // Arguments are the function name, the parameters and the call id, in that order; the sender
      // must use the same positions. The delegate is called here directly, not through a posted
      // task.
      case BrowserMessage::kCallCppFunction: {
        cef::String name = take(a->get_string(a, 0));
        cef::String params = take(a->get_string(a, 1));
        const int id = a->get_int(a, 2);
        h->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
          if (d) d->OnExecuteNativeFunction(name, params, id, b);
        });
        break;
      }
      // The layout differs from the case above: the result text comes first and the id is at index
      // 1, not 2.
      case BrowserMessage::kExecuteCppCallback: {
        cef::String json = take(a->get_string(a, 0));
        const int id = a->get_int(a, 1);
        h->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
          if (d) d->OnExecuteNativeCallback(id, json);
        });
        break;
      }
      case BrowserMessage::kUnknown:
        break;
    }
    // The answer does not depend on a delegate having been there to take the message.
    return BrowserMessageAnswer(kind) ? 1 : 0;
  }

  // ---- CefLifeSpanHandler ----
  static int CEF_CALLBACK OnBeforePopup(
      cef_life_span_handler_t* self, cef_browser_t* browser, cef_frame_t* frame,
      const cef_string_t* target_url, const cef_string_t* target_frame_name,
      cef_window_open_disposition_t target_disposition, int user_gesture,
      const cef_popup_features_t* popup_features, cef_window_info_t* window_info,
      cef_client_t** client, cef_browser_settings_t* settings, int* no_javascript_access) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    BrowserHandler* h = Owner(self);
    // Held as a reference for the whole callback, so the browser stays alive across the delegate
    // call and the load below.
    BrowserRef current = h->current_.Get();
    const bool target_empty = !target_url || target_url->length == 0;
    // kNone means the delegate was not asked or there is none, which the rule below can tell apart
    // from an explicit refusal.
    PopupDelegate answer = PopupDelegate::kNone;
    if (current && !target_empty) {
      h->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
        if (!d) return;
        // The engine's pointer may be null; a zeroed set takes its place so that the delegate gets
        // a value in either case.
        const cef_popup_features_t no_features{};
        answer =
            d->OnBeforePopup(b, f, Copy(target_url), Copy(target_frame_name), target_disposition,
                             user_gesture != 0, popup_features ? *popup_features : no_features,
                             window_info, client, settings, no_javascript_access)
                ? PopupDelegate::kAccepts
                : PopupDelegate::kDeclines;
      });
    }
    if (ShouldLoadPopupInPlace(static_cast<bool>(current), cef::View(target_url), answer)) {
      // The address is loaded into the current browser's main frame, which need not belong to the
      // browser that asked for the popup.
      auto main = Adopt(current->get_main_frame(current.get()));
      if (main) main->load_url(main.get(), target_url);
    }
    // The engine filled in the opener's client with a reference for the
    // popup; no popup is made, so that reference is let go here.
    if (client && *client) {
      // The engine's slot is cleared before the release, so it never points to a client whose
      // reference has been given up.
      cef_client_t* given = *client;
      *client = nullptr;
      given->base.release(&given->base);
    }
    return 1;  // never a popup window
  }

  static void CEF_CALLBACK OnAfterCreated(cef_life_span_handler_t* self, cef_browser_t* browser) {
    BrowserRef b = Adopt(browser);
    // The task holds the handler: the count must be raised even when the
    // engine drops its last reference before the task runs.
    auto h = cef::Ref<BrowserHandler>::Retain(Owner(self));
    if (std::optional<cef::String> first = h->TakeFirstAddress()) {
      if (FrameRef frame = Adopt(b->get_main_frame(b.get())))
        frame->load_url(frame.get(), first->get());
    }
    base::ThreadManager::PostTask(kUiThread, [h, b] { h->BrowserCreatedOnUi(b); });
  }

  static int CEF_CALLBACK DoClose(cef_life_span_handler_t* self, cef_browser_t* browser) {
    (void)self;
    // The temporary releases the browser reference immediately. Returning 0 leaves the close to
    // the engine's standard handling.
    Adopt(browser);
    return 0;
  }

  static void CEF_CALLBACK OnBeforeClose(cef_life_span_handler_t* self, cef_browser_t* browser) {
    BrowserRef b = Adopt(browser);
    // The handler is held for the same reason as in OnAfterCreated, and more pressingly: the
    // engine may let go of its client once the browser has closed. Posting to the same thread
    // keeps both roster changes on one thread.
    auto h = cef::Ref<BrowserHandler>::Retain(Owner(self));
    base::ThreadManager::PostTask(kUiThread, [h, b] { h->BrowserClosedOnUi(b); });
  }

  // ---- CefContextMenuHandler ----
  static void CEF_CALLBACK OnBeforeContextMenu(cef_context_menu_handler_t* self,
                                               cef_browser_t* browser, cef_frame_t* frame,
                                               cef_context_menu_params_t* params,
                                               cef_menu_model_t* model) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    auto p = Adopt(params);
    auto m = Adopt(model);
    // Answered before returning, because the engine shows the menu model as this callback leaves
    // it.
    Owner(self)->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      if (d) {
        // A delegate has full charge of the menu; the default clearing rule below applies only
        // when there is none.
        d->OnBeforeContextMenu(b, f, p.get(), m.get());
      } else if (p && m &&
                 ShouldClearContextMenu(p->get_type_flags(p.get()), m->get_count(m.get()))) {
        m->clear(m.get());
      }
    });
  }

  static int CEF_CALLBACK OnContextMenuCommand(cef_context_menu_handler_t* self,
                                               cef_browser_t* browser, cef_frame_t* frame,
                                               cef_context_menu_params_t* params, int command_id,
                                               cef_event_flags_t event_flags) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    auto p = Adopt(params);
    return Owner(self)->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      // && binds more tightly than ?:, so the whole condition selects 1 or 0. Without a delegate
      // the result is 0 and the engine handles the command itself.
      return d && d->OnContextMenuCommand(b, f, p.get(), command_id, event_flags) ? 1 : 0;
    });
  }

  // ---- CefDisplayHandler ----
  static void CEF_CALLBACK OnAddressChange(cef_display_handler_t* self, cef_browser_t* browser,
                                           cef_frame_t* frame, const cef_string_t* url) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    cef::String u = Copy(url);
    // The delegate hears of the change later, on the UI thread, so the task owns the browser, the
    // frame and the text it needs.
    Owner(self)->PostToDelegate(
        [b, f, u](BrowserHandler::HandlerDelegate* d) { d->OnAddressChange(b, f, u); });
  }

  static void CEF_CALLBACK OnTitleChange(cef_display_handler_t* self, cef_browser_t* browser,
                                         const cef_string_t* title) {
    BrowserRef b = Adopt(browser);
    cef::String t = Copy(title);
    Owner(self)->PostToDelegate(
        [b, t](BrowserHandler::HandlerDelegate* d) { d->OnTitleChange(b, t); });
  }

  static int CEF_CALLBACK OnConsoleMessage(cef_display_handler_t* self, cef_browser_t* browser,
                                           const cef_string_t* message, const cef_string_t* source,
                                           int line) {
    (void)self, (void)message, (void)source, (void)line;
    Adopt(browser);
    return 1;  // not written to the engine's log
  }

  // ---- CefJSDialogHandler ----
  static int CEF_CALLBACK OnJSDialog(cef_jsdialog_handler_t* self, cef_browser_t* browser,
                                     const cef_string_t* origin_url,
                                     const cef_string_t* accept_lang,
                                     cef_jsdialog_type_t dialog_type,
                                     const cef_string_t* message_text,
                                     const cef_string_t* default_prompt_text,
                                     cef_jsdialog_callback_t* callback, int* suppress_message) {
    (void)self, (void)origin_url, (void)accept_lang, (void)dialog_type, (void)message_text,
        (void)default_prompt_text;
    Adopt(browser);
    // The callback is released without being run, which fits the 0 returned below: the dialog has
    // not been taken over.
    Adopt(callback);
    // Setting this and returning 0 makes the engine suppress the dialog, so a page's alert,
    // confirm or prompt shows nothing and the script continues.
    if (suppress_message) *suppress_message = 1;
    return 0;
  }

  // ---- CefLoadHandler ----
  static void CEF_CALLBACK OnLoadingStateChange(cef_load_handler_t* self, cef_browser_t* browser,
                                                int is_loading, int can_go_back,
                                                int can_go_forward) {
    BrowserRef b = Adopt(browser);
    // The flags are captured as they were at the event. By the time the task runs the browser may
    // have moved on, so the delegate sees each change rather than the latest state.
    Owner(self)->PostToDelegate(
        [b, is_loading, can_go_back, can_go_forward](BrowserHandler::HandlerDelegate* d) {
          d->OnLoadingStateChange(b, is_loading != 0, can_go_back != 0, can_go_forward != 0);
        });
  }

  static void CEF_CALLBACK OnLoadStart(cef_load_handler_t* self, cef_browser_t* browser,
                                       cef_frame_t* frame) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    Owner(self)->PostToDelegate(
        [b, f](BrowserHandler::HandlerDelegate* d) { d->OnLoadStart(b, f); });
  }

  static void CEF_CALLBACK OnLoadEnd(cef_load_handler_t* self, cef_browser_t* browser,
                                     cef_frame_t* frame, int http_status_code) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    Owner(self)->PostToDelegate([b, f, http_status_code](BrowserHandler::HandlerDelegate* d) {
      d->OnLoadEnd(b, f, http_status_code);
    });
  }

  static void CEF_CALLBACK OnLoadError(cef_load_handler_t* self, cef_browser_t* browser,
                                       cef_frame_t* frame, cef_errorcode_t error_code,
                                       const cef_string_t* error_text,
                                       const cef_string_t* failed_url) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    // Both texts are copied before posting, since the engine's pointers are no longer valid when
    // the task runs.
    cef::String text = Copy(error_text);
    cef::String url = Copy(failed_url);
    Owner(self)->PostToDelegate([b, f, error_code, text, url](BrowserHandler::HandlerDelegate* d) {
      d->OnLoadError(b, f, error_code, text, url);
    });
  }

  // ---- CefRequestHandler ----
  static int CEF_CALLBACK OnBeforeBrowse(cef_request_handler_t* self, cef_browser_t* browser,
                                         cef_frame_t* frame, cef_request_t* request,
                                         int is_redirect) {
    BrowserRef b = Adopt(browser);
    FrameRef f = Adopt(frame);
    auto r = Adopt(request);
    BrowserHandler* h = Owner(self);
    // On a redirect the engine's request still holds the address the
    // navigation began with: the delegate decides on the one it goes to.
    if (is_redirect && r) {
      // Looks up what OnResourceRedirect recorded under the same request identifier. If nothing
      // was recorded, the delegate is given the engine's own request.
      if (auto target = h->redirects_.Take(r->get_identifier(r.get()))) {
        // A fresh request is filled in and the engine's is left untouched. It carries only the
        // target address, so on this path the delegate cannot rely on the original method, headers
        // or body.
        auto redirected = Adopt(cef::Api().request_create ? cef::Api().request_create() : nullptr);
        if (!redirected) return 1;  // cannot tell where it goes: not there
        redirected->set_url(redirected.get(), target->get());
        r = redirected;
      }
    }
    // The engine waits for this answer: 1 cancels the navigation, and 0, also given when there is
    // no delegate, lets it continue.
    return h->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      return d && d->OnBeforeBrowse(b, f, r, is_redirect != 0) ? 1 : 0;
    });
  }

  static void CEF_CALLBACK OnResourceRedirect(cef_request_handler_t* self, cef_browser_t* browser,
                                              cef_frame_t* frame, cef_request_t* request,
                                              cef_string_t* new_url) {
    Adopt(browser);
    Adopt(frame);
    auto r = Adopt(request);
    // Only redirects of navigation resources are kept, as they are the ones OnBeforeBrowse asks
    // about.
    if (!r || !new_url || !IsNavigationResource(r->get_resource_type(r.get()))) return;
    // If request 7 for address A is redirected to B, B is stored under 7. OnBeforeBrowse then
    // takes entry 7 and the delegate decides on B instead of A.
    Owner(self)->redirects_.Record(r->get_identifier(r.get()), Copy(new_url));
  }

  static int CEF_CALLBACK OnQuotaRequest(cef_request_handler_t* self, cef_browser_t* browser,
                                         const cef_string_t* origin_url, int64_t new_size,
                                         cef_request_callback_t* callback) {
    (void)self, (void)origin_url;
    Adopt(browser);
    auto c = Adopt(callback);
    // The decision is given through the callback right away; the 1 returned below tells the engine
    // that the request was handled this way.
    if (c) c->cont(c.get(), IsQuotaGranted(new_size) ? 1 : 0);
    return 1;
  }

  static void CEF_CALLBACK OnRenderProcessTerminated(cef_request_handler_t* self,
                                                     cef_browser_t* browser,
                                                     cef_termination_status_t status) {
    BrowserRef b = Adopt(browser);
    Owner(self)->PostToDelegate([b, status](BrowserHandler::HandlerDelegate* d) {
      d->OnRenderProcessTerminated(b, status);
    });
  }

  // ---- CefDownloadHandler ----
  static void CEF_CALLBACK OnBeforeDownload(cef_download_handler_t* self, cef_browser_t* browser,
                                            cef_download_item_t* item,
                                            const cef_string_t* suggested_name,
                                            cef_before_download_callback_t* callback) {
    BrowserRef b = Adopt(browser);
    auto i = Adopt(item);
    auto c = Adopt(callback);
    // Called in place, with references the delegate may keep to continue later. Without a delegate
    // the callback is never run, and the engine then cancels the download by default.
    Owner(self)->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      if (d) d->OnBeforeDownload(b, i, Copy(suggested_name), c);
    });
  }

  static void CEF_CALLBACK OnDownloadUpdated(cef_download_handler_t* self, cef_browser_t* browser,
                                             cef_download_item_t* item,
                                             cef_download_item_callback_t* callback) {
    BrowserRef b = Adopt(browser);
    auto i = Adopt(item);
    auto c = Adopt(callback);
    Owner(self)->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      if (d) d->OnDownloadUpdated(b, i, c);
    });
  }

  // ---- CefDialogHandler ----
  static int CEF_CALLBACK OnFileDialog(cef_dialog_handler_t* self, cef_browser_t* browser,
                                       cef_file_dialog_mode_t mode, const cef_string_t* title,
                                       const cef_string_t* default_file_path,
                                       cef_string_list_t accept_filters, int selected_accept_filter,
                                       cef_file_dialog_callback_t* callback) {
    BrowserRef b = Adopt(browser);
    auto c = Adopt(callback);
    // The filter list is the engine's own and is passed on uncopied, so it must be used during
    // this call. A result of 0 leaves the engine to show its default dialog.
    return Owner(self)->delegate_.With([&](BrowserHandler::HandlerDelegate* d) {
      return d && d->OnFileDialog(b, mode, Copy(title), Copy(default_file_path), accept_filters,
                                  selected_accept_filter, c)
                 ? 1
                 : 0;
    });
  }
};

// The tables are filled during construction, so they are complete before the engine can be given
// the client.
BrowserHandler::BrowserHandler() { InstallCallbacks(); }

// The slots are plain C function pointers without captured state, so each callback recovers its
// handler from the table pointer. A slot left unset gives the engine's default behaviour.
void BrowserHandler::InstallCallbacks() {
  using C = HandlerCallbacks;
  cef_client_t* client = client_.Table();
  client->get_context_menu_handler =
      &C::Get<cef_context_menu_handler_t, &BrowserHandler::context_menu_>;
  client->get_dialog_handler = &C::Get<cef_dialog_handler_t, &BrowserHandler::dialog_>;
  client->get_display_handler = &C::Get<cef_display_handler_t, &BrowserHandler::display_>;
  client->get_download_handler = &C::Get<cef_download_handler_t, &BrowserHandler::download_>;
  client->get_drag_handler = &C::Get<cef_drag_handler_t, &BrowserHandler::drag_>;
  client->get_jsdialog_handler = &C::Get<cef_jsdialog_handler_t, &BrowserHandler::jsdialog_>;
  client->get_keyboard_handler = &C::Get<cef_keyboard_handler_t, &BrowserHandler::keyboard_>;
  client->get_life_span_handler = &C::Get<cef_life_span_handler_t, &BrowserHandler::life_span_>;
  client->get_load_handler = &C::Get<cef_load_handler_t, &BrowserHandler::load_>;
  client->get_request_handler = &C::Get<cef_request_handler_t, &BrowserHandler::request_>;
  client->on_process_message_received = &C::OnProcessMessageReceived;

  cef_life_span_handler_t* life_span = life_span_.Table();
  life_span->on_before_popup = &C::OnBeforePopup;
  life_span->on_after_created = &C::OnAfterCreated;
  life_span->do_close = &C::DoClose;
  life_span->on_before_close = &C::OnBeforeClose;

  context_menu_.Table()->on_before_context_menu = &C::OnBeforeContextMenu;
  context_menu_.Table()->on_context_menu_command = &C::OnContextMenuCommand;

  display_.Table()->on_address_change = &C::OnAddressChange;
  display_.Table()->on_title_change = &C::OnTitleChange;
  display_.Table()->on_console_message = &C::OnConsoleMessage;

  jsdialog_.Table()->on_jsdialog = &C::OnJSDialog;

  cef_load_handler_t* load = load_.Table();
  load->on_loading_state_change = &C::OnLoadingStateChange;
  load->on_load_start = &C::OnLoadStart;
  load->on_load_end = &C::OnLoadEnd;
  load->on_load_error = &C::OnLoadError;

  cef_request_handler_t* request = request_.Table();
  request->on_before_browse = &C::OnBeforeBrowse;
  request->on_resource_redirect = &C::OnResourceRedirect;
  request->on_quota_request = &C::OnQuotaRequest;
  request->on_render_process_terminated = &C::OnRenderProcessTerminated;

  download_.Table()->on_before_download = &C::OnBeforeDownload;
  download_.Table()->on_download_updated = &C::OnDownloadUpdated;

  dialog_.Table()->on_file_dialog = &C::OnFileDialog;
  // Drag and keyboard callbacks stay empty: the engine decides.
}

// Runs f with the delegate on the UI thread, or drops it if no delegate is set now. f is copied
// into the task, so the browser, frame and strings it captured live until the task is destroyed.
template <typename F>
void BrowserHandler::PostToDelegate(F f) {
  delegate_.With([&](HandlerDelegate* d) {
    if (!d) return;
    // The delegate may go away between posting and running; the weak callback then skips the call,
    // so the raw d inside is not used after its end.
    base::ThreadManager::PostTask(kUiThread, d->ToWeakCallback([d, f] { f(d); }));
  });
}

// Gives an empty reference while there is no current browser, so callers must test the result.
// get_host returns a counted reference, hence the adoption.
cef::Ref<cef_browser_host_t> BrowserHandler::GetBrowserHost() const {
  BrowserRef browser = current_.Get();
  if (!browser) return cef::Ref<cef_browser_host_t>();
  return cef::Ref<cef_browser_host_t>::Adopt(browser->get_host(browser.get()));
}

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

std::optional<cef::String> BrowserHandler::TakeFirstAddress() {
  std::lock_guard<std::mutex> lock(first_address_mutex_);
  first_created_ = true;
  return std::exchange(first_address_, std::nullopt);
}

// The task waits for the next creation even if a browser already exists, so a caller with a
// current browser should act directly instead of queueing.
AfterCreatedTasks::Remover BrowserHandler::QueueAfterCreated(std::function<void()> task) {
  return after_created_.Add(std::move(task));
}

void BrowserHandler::BrowserCreatedOnUi(const BrowserRef& browser) {
  BrowserRef previous = roster_.Add(browser);
  // The new browser takes the place of the former one, which is told that it is hidden but stays
  // open.
  if (previous) {
    auto host = cef::Ref<cef_browser_host_t>::Adopt(previous->get_host(previous.get()));
    if (host) host->was_hidden(host.get(), 1);
  }
  // Updated before the delegate and the queued tasks run, so GetBrowserHost already gives them the
  // host of the roster's current browser.
  current_.Set(roster_.Current());
  CefManager* manager = CefManager::GetInstance();
  // Counted whether or not a delegate is set; BrowserClosedOnUi makes the matching decrement.
  manager->IncrementBrowserCount();
  if (HandlerDelegate* d = delegate_.Get()) {
    (void)d->OnAfterCreated(browser);  // its answer means nothing here
    // Positioning applies to a browser with a window of its own, which off-screen rendering does
    // not have.
    if (!manager->IsOffScreenRendering()) d->UpdateWindowPos();
  }
  // Last, so queued work finds the browser registered and the delegate already informed.
  after_created_.RunAll();
}

void BrowserHandler::BrowserClosedOnUi(const BrowserRef& browser) {
  // Done before the roster lookup, so the count stays balanced even for a browser the roster does
  // not find.
  CefManager::GetInstance()->DecrementBrowserCount();
  auto removal = roster_.Remove(browser);
  if (removal.found) {
    current_.Set(roster_.Current());
    // Undoes the hiding done at creation. If A was hidden when B opened, and closing B makes A
    // current again, A is shown and its page reloaded.
    if (const BrowserRef& next = removal.new_current) {
      auto host = cef::Ref<cef_browser_host_t>::Adopt(next->get_host(next.get()));
      if (host) host->was_hidden(host.get(), 0);
      next->reload(next.get());
    }
  }
  // Told last, when current_ no longer refers to the closed browser, and also when the roster did
  // not find it.
  if (HandlerDelegate* d = delegate_.Get()) d->OnBeforeClose(browser);
}

}  // namespace comp
