// The engine client of one browser control: the browsers created through it,
// their events (forwarded to a delegate, synchronously on the engine thread
// or posted to the UI thread), and the fixed policies (no popup windows,
// no JavaScript dialogs, no console log, storage quota up to 20 MiB, no
// history keys).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

#include "client/browser/browser_process/after_created_tasks.h"
#include "client/browser/browser_process/browser_counter.h"
#include "client/browser/browser_process/browser_roster.h"
#include "client/browser/browser_process/delegate_slot.h"
#include "client/browser/browser_process/redirect_targets.h"
#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "kit/base/weak_callback.h"

namespace comp {

using BrowserRef = cef::Ref<cef_browser_t>;
using FrameRef = cef::Ref<cef_frame_t>;

class BrowserHandler : public cef::RefCountedObject, public base::SupportWeakCallback {
 public:
  // Receiver of the events; implemented by the browser control. Calls
  // marked "engine thread" run there, synchronously; the rest run on the UI
  // thread and are dropped once the delegate is gone.
  class HandlerDelegate : public virtual base::SupportWeakCallback {
   public:
    virtual void UpdateWindowPos() = 0;
    // Engine thread.
    virtual void OnBeforeContextMenu(BrowserRef browser, FrameRef frame,
                                     cef_context_menu_params_t* params,
                                     cef_menu_model_t* model) = 0;
    // Engine thread.
    virtual bool OnContextMenuCommand(BrowserRef browser, FrameRef frame,
                                      cef_context_menu_params_t* params, int command_id,
                                      cef_event_flags_t event_flags) = 0;
    virtual void OnAddressChange(BrowserRef browser, FrameRef frame, const cef::String& url) = 0;
    virtual void OnTitleChange(BrowserRef browser, const cef::String& title) = 0;
    virtual void OnLoadingStateChange(BrowserRef browser, bool is_loading, bool can_go_back,
                                      bool can_go_forward) = 0;
    virtual void OnLoadStart(BrowserRef browser, FrameRef frame) = 0;
    virtual void OnLoadEnd(BrowserRef browser, FrameRef frame, int http_status_code) = 0;
    virtual void OnLoadError(BrowserRef browser, FrameRef frame, cef_errorcode_t error_code,
                             const cef::String& error_text, const cef::String& failed_url) = 0;
    // Engine thread; true = open the target in the current browser.
    virtual bool OnBeforePopup(BrowserRef browser, FrameRef frame, const cef::String& target_url,
                               const cef::String& target_frame_name,
                               cef_window_open_disposition_t target_disposition, bool user_gesture,
                               const cef_popup_features_t& popup_features,
                               cef_window_info_t* window_info, cef_client_t** client,
                               cef_browser_settings_t* settings, int* no_javascript_access) = 0;
    virtual bool OnAfterCreated(BrowserRef browser) = 0;
    virtual void OnBeforeClose(BrowserRef browser) = 0;
    // Engine thread; true = cancel the navigation.
    virtual bool OnBeforeBrowse(BrowserRef browser, FrameRef frame, cef::Ref<cef_request_t> request,
                                bool is_redirect) = 0;
    virtual void OnRenderProcessTerminated(BrowserRef browser, cef_termination_status_t status) = 0;
    // The main-frame load of `request_url` was refused for its certificate.
    virtual void OnCertificateRefused(BrowserRef browser, cef_errorcode_t cert_error,
                                      const cef::String& request_url) = 0;
    // Engine thread.
    virtual void OnBeforeDownload(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                  const cef::String& suggested_name,
                                  cef::Ref<cef_before_download_callback_t> callback) = 0;
    // Engine thread.
    virtual void OnDownloadUpdated(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                                   cef::Ref<cef_download_item_callback_t> callback) = 0;
    // Engine thread; true = the delegate handles the dialog.
    virtual bool OnFileDialog(BrowserRef browser, cef_file_dialog_mode_t mode,
                              const cef::String& title, const cef::String& default_file_path,
                              cef_string_list_t accept_filters, int selected_accept_filter,
                              cef::Ref<cef_file_dialog_callback_t> callback) = 0;
    // Engine thread (page-native bridge).
    virtual bool OnExecuteNativeFunction(const cef::String& function_name,
                                         const cef::String& params, int js_callback_id,
                                         BrowserRef browser) = 0;
    virtual bool OnExecuteNativeCallback(int cpp_callback_id, const cef::String& json) = 0;

   protected:
    ~HandlerDelegate() override = default;
  };

  // `browsers`: the count of the process's browsers, which must outlive the
  // handler's posted events. `off_screen_rendering`: the engine's mode, in
  // which the delegate places no window.
  BrowserHandler(BrowserCounter& browsers, bool off_screen_rendering);

  // The client table with a new reference, for the engine.
  cef_client_t* ShareClient() { return client_.Share(); }

  // UI thread.
  void SetHostWindow(cef_window_handle_t window) { host_window_ = window; }
  cef_window_handle_t GetHostWindow() const { return host_window_; }
  // Waits for engine-thread calls into the old delegate to end.
  void SetHandlerDelegate(HandlerDelegate* delegate) { delegate_.Set(delegate); }
  HandlerDelegate* GetHandlerDelegate() const { return delegate_.Get(); }
  BrowserRef GetBrowser() const { return current_.Get(); }
  cef::Ref<cef_browser_host_t> GetBrowserHost() const;
  AfterCreatedTasks::Remover QueueAfterCreated(std::function<void()> task);
  // The address the first browser loads as soon as the engine has made it,
  // on the engine's thread: the UI thread is then often busy painting the
  // window. False once that moment has passed (the caller queues its load).
  bool SetFirstAddress(const cef::String& url);
  void DropFirstAddress();
  bool IsFocusedNodeEditable() const { return focused_node_editable_.load(); }

 private:
  ~BrowserHandler() override = default;

  struct SameBrowser {
    bool operator()(const BrowserRef& a, const BrowserRef& b) const {
      // The engine takes over a reference of the browser compared with.
      return a && b && a->is_same(a.get(), b.Share()) != 0;
    }
  };

  void InstallCallbacks();

  // ---- Engine-thread answers (browser_handler_answers.cpp) ----
  // Engine callbacks answered at once, most through the delegate.
  bool OnProcessMessageReceived(BrowserRef browser, cef_process_id_t source,
                                cef::Ref<cef_process_message_t> message);
  bool OnBeforePopup(BrowserRef browser, FrameRef frame, const cef::String& target_url,
                     const cef::String& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const cef_popup_features_t* popup_features, cef_window_info_t* window_info,
                     cef_client_t** client, cef_browser_settings_t* settings,
                     int* no_javascript_access);
  bool DoClose(BrowserRef browser);
  void OnBeforeContextMenu(BrowserRef browser, FrameRef frame,
                           cef::Ref<cef_context_menu_params_t> params,
                           cef::Ref<cef_menu_model_t> model);
  bool OnContextMenuCommand(BrowserRef browser, FrameRef frame,
                            cef::Ref<cef_context_menu_params_t> params, int command_id,
                            cef_event_flags_t event_flags);
  bool OnConsoleMessage(BrowserRef browser, const cef::String& message, const cef::String& source,
                        int line);
  bool OnJSDialog(BrowserRef browser, const cef::String& origin_url, const cef::String& accept_lang,
                  cef_jsdialog_type_t dialog_type, const cef::String& message_text,
                  const cef::String& default_prompt_text,
                  cef::Ref<cef_jsdialog_callback_t> callback, int* suppress_message);
  bool OnBeforeBrowse(BrowserRef browser, FrameRef frame, cef::Ref<cef_request_t> request,
                      bool is_redirect);
  void OnResourceRedirect(BrowserRef browser, FrameRef frame, cef::Ref<cef_request_t> request,
                          cef_string_t* new_url);
  bool OnQuotaRequest(BrowserRef browser, const cef::String& origin_url, int64_t new_size,
                      cef::Ref<cef_request_callback_t> callback);
  void OnBeforeDownload(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                        const cef::String& suggested_name,
                        cef::Ref<cef_before_download_callback_t> callback);
  void OnDownloadUpdated(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                         cef::Ref<cef_download_item_callback_t> callback);
  bool OnFileDialog(BrowserRef browser, cef_file_dialog_mode_t mode, const cef::String& title,
                    const cef::String& default_file_path, cef_string_list_t accept_filters,
                    int selected_accept_filter, cef::Ref<cef_file_dialog_callback_t> callback);
  bool OnPreKeyEvent(BrowserRef browser, const cef_key_event_t* event, cef_event_handle_t os_event,
                     int* is_keyboard_shortcut);

  // ---- Posted events (browser_handler.cpp) ----
  // Engine callbacks that post their event to the UI thread.
  void OnAfterCreated(BrowserRef browser);
  void OnBeforeClose(BrowserRef browser);
  void OnAddressChange(BrowserRef browser, FrameRef frame, const cef::String& url);
  void OnTitleChange(BrowserRef browser, const cef::String& title);
  void OnLoadingStateChange(BrowserRef browser, bool is_loading, bool can_go_back,
                            bool can_go_forward);
  void OnLoadStart(BrowserRef browser, FrameRef frame);
  void OnLoadEnd(BrowserRef browser, FrameRef frame, int http_status_code);
  void OnLoadError(BrowserRef browser, FrameRef frame, cef_errorcode_t error_code,
                   const cef::String& error_text, const cef::String& failed_url);
  // The window counts a refusal only for its main frame's failure of that
  // address.
  bool OnCertificateError(BrowserRef browser, cef_errorcode_t cert_error,
                          const cef::String& request_url, cef::Ref<cef_sslinfo_t> ssl_info,
                          cef::Ref<cef_request_callback_t> callback);
  void OnRenderProcessTerminated(BrowserRef browser, cef_termination_status_t status);
  // Posts f(delegate) to the UI thread, bound weakly to the delegate; nothing
  // when there is no delegate now.
  template <typename F>
  void PostToDelegate(F f);
  // UI thread.
  void BrowserCreatedOnUi(const BrowserRef& browser);
  void BrowserClosedOnUi(const BrowserRef& browser);

  cef::Interface<cef_client_t> client_{this};
  cef::Interface<cef_life_span_handler_t> life_span_{this};
  cef::Interface<cef_context_menu_handler_t> context_menu_{this};
  cef::Interface<cef_display_handler_t> display_{this};
  cef::Interface<cef_drag_handler_t> drag_{this};
  cef::Interface<cef_jsdialog_handler_t> jsdialog_{this};
  cef::Interface<cef_keyboard_handler_t> keyboard_{this};
  cef::Interface<cef_load_handler_t> load_{this};
  cef::Interface<cef_request_handler_t> request_{this};
  cef::Interface<cef_download_handler_t> download_{this};
  cef::Interface<cef_dialog_handler_t> dialog_{this};

  // Engine thread, at the first creation: the address set before it, if any.
  std::optional<cef::String> TakeFirstAddress();

  std::mutex first_address_mutex_;
  std::optional<cef::String> first_address_;
  bool first_created_ = false;

  BrowserCounter& browsers_;
  const bool off_screen_rendering_;
  // UI thread only.
  BrowserRoster<BrowserRef, SameBrowser> roster_;
  AfterCreatedTasks after_created_;
  cef_window_handle_t host_window_{};
  // Read on engine threads.
  LockedCopy<BrowserRef> current_;
  DelegateSlot<HandlerDelegate> delegate_;
  RedirectTargets<cef::String> redirects_;
  std::atomic<bool> focused_node_editable_{false};
};

}  // namespace comp
