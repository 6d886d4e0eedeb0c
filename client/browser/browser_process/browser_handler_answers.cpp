// The engine callbacks the handler answers at once, on the engine's threads:
// the bridge's messages, popups, menus, navigation, downloads and dialogs
// through the delegate, and the fixed policies.
#include "client/browser/browser_process/browser_handler.h"

#include <tuple>
#include <utility>

#include "client/browser/browser_process/handler_rules.h"
#include "client/browser/browser_process/history_keys_rules.h"
#include "client/browser/browser_process/process_messages.h"
#include "client/browser/cef/exports.h"
#include "client/browser/cef/thread.h"

namespace comp {

// Receives what the page's render process sends: the message name selects the kind, and the kind
// alone decides the returned answer, whatever the delegate says.
bool BrowserHandler::OnProcessMessageReceived(BrowserRef browser, cef_process_id_t,
                                              cef::Ref<cef_process_message_t> message) {
  CEF_CHECK_ON(TID_UI);
  if (!message) return false;
  const BrowserMessage kind =
      ClassifyBrowserMessage(cef::TakeUtf8(message->get_name(message.get())));
  auto args = cef::Ref<cef_list_value_t>::Adopt(message->get_argument_list(message.get()));
  // A known message without an argument list gets its usual answer, but nothing is read or
  // forwarded.
  if (!args) return BrowserMessageAnswer(kind);
  cef_list_value_t* a = args.get();
  switch (kind) {
    case BrowserMessage::kFocusedNodeChanged: {
      const auto [editable] = BrowserProcessEnd::Read<bridge::FocusedNodeChanged>(a);
      // Kept for OnPreKeyEvent, which has to decide at once and cannot ask the page, and for
      // IsFocusedNodeEditable on other threads, hence the atomic.
      focused_node_editable_.store(editable);
      break;
    }
    case BrowserMessage::kCallCppFunction: {
      using M = bridge::CallCppFunction;
      const M::Arguments call = BrowserProcessEnd::Read<M>(a);
      // Called synchronously inside With, so SetHandlerDelegate on the UI thread waits until the
      // function returns. A delegate that blocks here on the UI thread could deadlock with it.
      delegate_.With([&](HandlerDelegate* d) {
        if (d) {
          d->OnExecuteNativeFunction(std::get<M::kFunctionName>(call), std::get<M::kParams>(call),
                                     std::get<M::kPageCallbackId>(call), browser);
        }
      });
      break;
    }
    case BrowserMessage::kExecuteCppCallback: {
      using M = bridge::ExecuteCppCallback;
      const M::Arguments result = BrowserProcessEnd::Read<M>(a);
      // The reverse direction of the case above: the page returns the result of an earlier native
      // call, matched by its callback id. Without a delegate the result is dropped.
      delegate_.With([&](HandlerDelegate* d) {
        if (d) {
          d->OnExecuteNativeCallback(std::get<M::kNativeCallbackId>(result),
                                     std::get<M::kResultJson>(result));
        }
      });
      break;
    }
    case BrowserMessage::kUnknown:
      break;
  }
  return BrowserMessageAnswer(kind);
}

// Turns each popup request into at most a load in the current browser. The delegate is asked
// first, then ShouldLoadPopupInPlace combines its answer with the address and whether there is a
// current browser.
bool BrowserHandler::OnBeforePopup(BrowserRef browser, FrameRef frame,
                                   const cef::String& target_url,
                                   const cef::String& target_frame_name,
                                   cef_window_open_disposition_t target_disposition,
                                   bool user_gesture, const cef_popup_features_t* popup_features,
                                   cef_window_info_t* window_info, cef_client_t** client,
                                   cef_browser_settings_t* settings, int* no_javascript_access) {
  CEF_CHECK_ON(TID_IO);
  // A copy, because this runs on the IO thread while the UI thread may be replacing current_. The
  // same browser is then used for both the decision and the load.
  BrowserRef current = current_.Get();
  PopupDelegate answer = PopupDelegate::kNone;
  // With no current browser, an empty address or no delegate, the answer stays kNone, which the
  // rule can tell apart from a delegate that declined.
  if (current && !target_url.empty()) {
    delegate_.With([&](HandlerDelegate* d) {
      if (!d) return;
      // The delegate takes the features by reference, so a null pointer from the engine is
      // replaced by a zeroed struct.
      const cef_popup_features_t no_features{};
      answer = d->OnBeforePopup(browser, frame, target_url, target_frame_name, target_disposition,
                                user_gesture, popup_features ? *popup_features : no_features,
                                window_info, client, settings, no_javascript_access)
                   ? PopupDelegate::kAccepts
                   : PopupDelegate::kDeclines;
    });
  }
  if (ShouldLoadPopupInPlace(static_cast<bool>(current), target_url.view(), answer)) {
    // The target goes into the main frame of the current browser, which need not be the browser or
    // frame that asked for the popup.
    auto main = FrameRef::Adopt(current->get_main_frame(current.get()));
    if (main) main->load_url(main.get(), target_url.get());
  }
  // The engine filled in the opener's client with a reference for the
  // popup; no popup is made, so that reference is let go here.
  if (client && *client) cef::Ref<cef_client_t>::Adopt(std::exchange(*client, nullptr));
  return true;  // never a popup window
}

bool BrowserHandler::DoClose(BrowserRef) {
  CEF_CHECK_ON(TID_UI);
  // False lets the engine go on with its normal close; OnBeforeClose follows once the browser is
  // really going away.
  return false;
}

void BrowserHandler::OnBeforeContextMenu(BrowserRef browser, FrameRef frame,
                                         cef::Ref<cef_context_menu_params_t> params,
                                         cef::Ref<cef_menu_model_t> model) {
  CEF_CHECK_ON(TID_UI);
  // The engine shows the model as it stands when this returns, so the delegate has to edit it
  // synchronously. It gets plain pointers without a reference of its own. Without a delegate, the
  // fixed rule decides from the type flags and item count whether the menu is emptied, and an
  // empty menu is not shown.
  delegate_.With([&](HandlerDelegate* d) {
    if (d) {
      d->OnBeforeContextMenu(browser, frame, params.get(), model.get());
    } else if (params && model &&
               ShouldClearContextMenu(params->get_type_flags(params.get()),
                                      model->get_count(model.get()))) {
      model->clear(model.get());
    }
  });
}

bool BrowserHandler::OnContextMenuCommand(BrowserRef browser, FrameRef frame,
                                          cef::Ref<cef_context_menu_params_t> params,
                                          int command_id, cef_event_flags_t event_flags) {
  CEF_CHECK_ON(TID_UI);
  // False, also when there is no delegate, leaves the command to the engine's default handling.
  return delegate_.With([&](HandlerDelegate* d) {
    return d && d->OnContextMenuCommand(browser, frame, params.get(), command_id, event_flags);
  });
}

bool BrowserHandler::OnConsoleMessage(BrowserRef, const cef::String&, const cef::String&, int) {
  CEF_CHECK_ON(TID_UI);
  return true;  // not written to the engine's log
}

bool BrowserHandler::OnJSDialog(BrowserRef, const cef::String&, const cef::String&,
                                cef_jsdialog_type_t, const cef::String&, const cef::String&,
                                cef::Ref<cef_jsdialog_callback_t>, int* suppress_message) {
  CEF_CHECK_ON(TID_UI);
  // Suppressing while returning false makes the engine drop the dialog without showing it, so the
  // script goes on. Returning true would instead promise an answer through the callback.
  if (suppress_message) *suppress_message = 1;
  return false;
}

// Returns true to cancel. A redirect takes two steps: OnResourceRedirect records the new address
// under the request's identifier on the IO thread, and this call takes it out on the UI thread. If
// request 7 for "a" is redirected to "b", the checks below and the delegate see "b".
bool BrowserHandler::OnBeforeBrowse(BrowserRef browser, FrameRef frame,
                                    cef::Ref<cef_request_t> request, bool is_redirect) {
  CEF_CHECK_ON(TID_UI);
  // On a redirect the engine's request still holds the address the
  // navigation began with: the delegate decides on the one it goes to.
  if (is_redirect && request) {
    // If no target was recorded, the engine's own request is judged as it is.
    if (auto target = redirects_.Take(request->get_identifier(request.get()))) {
      // A fresh request is built rather than the engine's being changed. It carries only the
      // address: the delegate cannot read the original's method, headers or post data from it.
      auto redirected = cef::Ref<cef_request_t>::Adopt(
          cef::Api().request_create ? cef::Api().request_create() : nullptr);
      if (!redirected) return true;  // cannot tell where it goes: not there
      redirected->set_url(redirected.get(), target->get());
      request = redirected;
    }
  }
  // Checked after the swap, so a redirect to a view-source address is cancelled as well, and
  // before the delegate, which cannot allow it.
  if (request && IsViewSourceAddress(cef::TakeString(request->get_url(request.get())).view())) {
    return true;
  }
  // Without a delegate the navigation goes ahead.
  return delegate_.With([&](HandlerDelegate* d) {
    return d && d->OnBeforeBrowse(browser, frame, request, is_redirect);
  });
}

void BrowserHandler::OnResourceRedirect(BrowserRef, FrameRef, cef::Ref<cef_request_t> request,
                                        cef_string_t* new_url) {
  CEF_CHECK_ON(TID_IO);
  // Only navigations reach OnBeforeBrowse, so a target recorded for an image or script would never
  // be taken out again.
  if (!request || !new_url || !IsNavigationResource(request->get_resource_type(request.get()))) {
    return;
  }
  // Copied, since the engine's string belongs to this call while the entry is read later on
  // another thread. new_url itself is left unchanged, so the redirect proceeds.
  redirects_.Record(request->get_identifier(request.get()), cef::String(cef::View(new_url)));
}

bool BrowserHandler::OnQuotaRequest(BrowserRef, const cef::String&, int64_t new_size,
                                    cef::Ref<cef_request_callback_t> callback) {
  CEF_CHECK_ON(TID_IO);
  // The answer is given through the callback before returning, and true below tells the engine
  // that the request was dealt with. A refusal is therefore cont with 0, not a false return.
  if (callback) callback->cont(callback.get(), IsQuotaGranted(new_size) ? 1 : 0);
  return true;
}

void BrowserHandler::OnBeforeDownload(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                      const cef::String& suggested_name,
                                      cef::Ref<cef_before_download_callback_t> callback) {
  CEF_CHECK_ON(TID_UI);
  delegate_.With([&](HandlerDelegate* d) {
    // Without a delegate the callback is released uncalled, and the engine does not start a
    // download that was never continued.
    if (d) d->OnBeforeDownload(browser, item, suggested_name, callback);
  });
}

void BrowserHandler::OnDownloadUpdated(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                       cef::Ref<cef_download_item_callback_t> callback) {
  CEF_CHECK_ON(TID_UI);
  delegate_.With([&](HandlerDelegate* d) {
    // Comes repeatedly during a download. The item is only valid for the length of this call, so
    // the delegate has to copy what it wants to keep.
    if (d) d->OnDownloadUpdated(browser, item, callback);
  });
}

bool BrowserHandler::OnFileDialog(BrowserRef browser, cef_file_dialog_mode_t mode,
                                  const cef::String& title, const cef::String& default_file_path,
                                  cef_string_list_t accept_filters, int selected_accept_filter,
                                  cef::Ref<cef_file_dialog_callback_t> callback) {
  CEF_CHECK_ON(TID_UI);
  // False, also without a delegate, makes the engine show its own file dialog. After true, the
  // delegate owes the callback an answer, or the page keeps waiting for its files.
  return delegate_.With([&](HandlerDelegate* d) {
    return d && d->OnFileDialog(browser, mode, title, default_file_path, accept_filters,
                                selected_accept_filter, callback);
  });
}

bool BrowserHandler::OnPreKeyEvent(BrowserRef, const cef_key_event_t* event,
                                   cef_event_handle_t os_event, int*) {
  // Runs before the page sees the key. Whether an editable node has focus comes from the page's
  // last FocusedNodeChanged message, so it can briefly lag behind the real focus.
  CEF_CHECK_ON(TID_UI);
  // Answered here for every window: the engine steps back in history on
  // these keys, and a step back reloads the login or the game.
  if (!event || !IsHistoryKey(*event, focused_node_editable_.load())) return false;
#ifdef _WIN32
  // The system still sees an Alt combination: Alt released after a key it
  // never saw would open the window menu, which eats the next click.
  if (os_event && (os_event->message == WM_SYSKEYDOWN || os_event->message == WM_SYSKEYUP)) {
    (void)DefWindowProcW(os_event->hwnd, os_event->message, os_event->wParam, os_event->lParam);
  }
#else
  (void)os_event;
#endif
  // True marks the key as handled, so neither the page nor the engine's history shortcut gets it.
  return true;
}

}  // namespace comp
