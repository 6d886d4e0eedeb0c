// What a browser control does whatever its rendering mode: the operations
// the windows call, the hooks they set, and the handler's delegate.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "client/browser/browser_process/browser_handler.h"
#include "client/browser/common/cef_js_bridge.h"
#include "kit/ui/control.h"

namespace comp {

class CefControlBase : public ui::Control, public BrowserHandler::HandlerDelegate {
 public:
  using BeforeContextMenuCallback =
      std::function<void(cef_context_menu_params_t* params, cef_menu_model_t* model)>;
  using ContextMenuCommandCallback = std::function<bool(
      cef_context_menu_params_t* params, int command_id, cef_event_flags_t event_flags)>;
  using TitleChangeCallback = std::function<void(const std::wstring& title)>;
  using AddressChangeCallback = std::function<void(const std::wstring& url)>;
  using MainAddressChangeCallback =
      std::function<void(const cef::String& old_url, const cef::String& new_url)>;
  using PopupCallback = std::function<bool(const std::wstring& url)>;
  using LoadingStateCallback =
      std::function<void(bool is_loading, bool can_go_back, bool can_go_forward)>;
  using LoadStartCallback = std::function<void()>;
  using LoadEndCallback = std::function<void(int http_status_code)>;
  using LoadErrorCallback = std::function<void(
      cef_errorcode_t error_code, const cef::String& error_text, const cef::String& failed_url)>;
  using AfterCreatedCallback = std::function<void(BrowserRef browser)>;
  using BeforeCloseCallback = std::function<void(BrowserRef browser)>;
  using RenderProcessTerminatedCallback = std::function<void(cef_termination_status_t status)>;
  using BeforeNavigateCallback = std::function<bool(
      BrowserRef browser, FrameRef frame, cef::Ref<cef_request_t> request, bool is_redirect)>;
  using BeforeDownloadCallback = std::function<void(
      BrowserRef browser, cef::Ref<cef_download_item_t> item, const cef::String& suggested_name,
      cef::Ref<cef_before_download_callback_t> callback)>;
  using DownloadUpdatedCallback =
      std::function<void(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                         cef::Ref<cef_download_item_callback_t> callback)>;
  using FileDialogCallback = std::function<bool(
      cef_file_dialog_mode_t mode, const cef::String& title, const cef::String& default_file_path,
      cef_string_list_t accept_filters, int selected_accept_filter,
      cef::Ref<cef_file_dialog_callback_t> callback)>;
  using DevToolsVisibilityCallback = std::function<void(bool visible)>;
  // What a window that watches its own loads hears: the engine's loading
  // state, and the main frame's load start, end and failure.
  struct LoadEvent {
    enum class Kind { kLoading, kIdle, kMainStart, kMainEnd, kMainError, kCertificateRefused } kind;
    // kMainEnd: HTTP status; kMainError: network error; kCertificateRefused:
    // the certificate's error.
    int code = 0;
    std::wstring address;  // all but kLoading and kIdle: the main frame's address
  };
  using LoadWatchCallback = std::function<void(const LoadEvent& event)>;

  CefControlBase();
  ~CefControlBase() override;

  std::wstring GetType() const override { return L"CefControl"; }

  // ---- Operations (UI thread) ----
  void LoadURL(const cef::String& url);
  void GoBack();
  void GoForward();
  void Refresh();
  void StopLoad();
  // Shows a page of the client's own in the main frame under `url`; nothing
  // is fetched for it.
  void ShowOwnPage(const std::string& html, const cef::String& url);
  // The page's own mute (see audio_mute.h). Wanted before the browser
  // exists, it reaches the first page.
  void SetAudioMuted(bool muted);
  // Hands the keyboard focus to the engine itself, whatever the kit believes
  // holds it; asked before the browser exists, it is given once the browser
  // exists if the window is active then.
  void FocusBrowser();
  void CancelFocusRequest() { focus_wanted_ = false; }
  bool RegisterNativeFunction(const std::wstring& name, NativeFunction function, bool global);
  // Calls a function the page registered (frame_id -1: the main frame).
  bool CallJSFunction(const std::wstring& name, const std::string& params_json,
                      PageFunctionCallback callback, int64_t frame_id = -1);
  bool OpenDevToolsWindow(ui::Control* view);
  void CloseDevToolsWindow();
  bool IsDevToolsWindowOpen() const { return devtools_open_ || pending_devtools_ != nullptr; }

  BrowserRef GetBrowser() const;
  // For tests of the bridge's bookkeeping.
  const std::shared_ptr<CefJSBridge>& GetBridge() const { return bridge_; }

  // ---- Hooks (one callback each; a later one replaces the earlier) ----
  // The context-menu, popup, navigation, download and file-dialog hooks run
  // on engine threads; setting one waits for a call through the earlier one.
  void SetBeforeContextMenuCallback(BeforeContextMenuCallback cb) {
    before_menu_.Set(std::move(cb));
  }
  void SetContextMenuCommandCallback(ContextMenuCommandCallback cb) {
    menu_command_.Set(std::move(cb));
  }
  void SetTitleChangeCallback(TitleChangeCallback cb) { title_change_ = std::move(cb); }
  void SetAddressChangeCallback(AddressChangeCallback cb) { address_change_ = std::move(cb); }
  void SetMainAddressChangeCallback(MainAddressChangeCallback cb) {
    main_address_change_ = std::move(cb);
  }
  void SetPopupCallback(PopupCallback cb) { popup_.Set(std::move(cb)); }
  void SetLoadingStateCallback(LoadingStateCallback cb) { loading_state_ = std::move(cb); }
  void SetLoadStartCallback(LoadStartCallback cb) { load_start_ = std::move(cb); }
  void SetLoadEndCallback(LoadEndCallback cb) { load_end_ = std::move(cb); }
  void SetLoadErrorCallback(LoadErrorCallback cb) { load_error_ = std::move(cb); }
  void SetLoadWatchCallback(LoadWatchCallback cb) { load_watch_ = std::move(cb); }
  void SetAfterCreatedCallback(AfterCreatedCallback cb) { after_created_ = std::move(cb); }
  void SetBeforeCloseCallback(BeforeCloseCallback cb) { before_close_ = std::move(cb); }
  void SetRenderProcessTerminatedCallback(RenderProcessTerminatedCallback cb) {
    render_terminated_ = std::move(cb);
  }
  void SetBeforeNavigateCallback(BeforeNavigateCallback cb) { before_navigate_.Set(std::move(cb)); }
  void SetBeforeDownloadCallback(BeforeDownloadCallback cb) { before_download_.Set(std::move(cb)); }
  void SetDownloadUpdatedCallback(DownloadUpdatedCallback cb) {
    download_updated_.Set(std::move(cb));
  }
  void SetFileDialogCallback(FileDialogCallback cb) { file_dialog_.Set(std::move(cb)); }
  void SetDevToolsVisibilityCallback(DevToolsVisibilityCallback cb) {
    devtools_visibility_ = std::move(cb);
  }

  // ---- HandlerDelegate ----
  void OnBeforeContextMenu(BrowserRef browser, FrameRef frame, cef_context_menu_params_t* params,
                           cef_menu_model_t* model) override;
  bool OnContextMenuCommand(BrowserRef browser, FrameRef frame, cef_context_menu_params_t* params,
                            int command_id, cef_event_flags_t event_flags) override;
  void OnAddressChange(BrowserRef browser, FrameRef frame, const cef::String& url) override;
  void OnTitleChange(BrowserRef browser, const cef::String& title) override;
  void OnLoadingStateChange(BrowserRef browser, bool is_loading, bool can_go_back,
                            bool can_go_forward) override;
  void OnLoadStart(BrowserRef browser, FrameRef frame) override;
  void OnLoadEnd(BrowserRef browser, FrameRef frame, int http_status_code) override;
  void OnLoadError(BrowserRef browser, FrameRef frame, cef_errorcode_t error_code,
                   const cef::String& error_text, const cef::String& failed_url) override;
  bool OnBeforePopup(BrowserRef browser, FrameRef frame, const cef::String& target_url,
                     const cef::String& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const cef_popup_features_t& popup_features, cef_window_info_t* window_info,
                     cef_client_t** client, cef_browser_settings_t* settings,
                     int* no_javascript_access) override;
  bool OnAfterCreated(BrowserRef browser) override;
  void OnBeforeClose(BrowserRef browser) override;
  bool OnBeforeBrowse(BrowserRef browser, FrameRef frame, cef::Ref<cef_request_t> request,
                      bool is_redirect) override;
  void OnRenderProcessTerminated(BrowserRef browser, cef_termination_status_t status) override;
  void OnCertificateRefused(BrowserRef browser, cef_errorcode_t cert_error,
                            const cef::String& request_url) override;
  void OnBeforeDownload(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                        const cef::String& suggested_name,
                        cef::Ref<cef_before_download_callback_t> callback) override;
  void OnDownloadUpdated(BrowserRef browser, cef::Ref<cef_download_item_t> item,
                         cef::Ref<cef_download_item_callback_t> callback) override;
  bool OnFileDialog(BrowserRef browser, cef_file_dialog_mode_t mode, const cef::String& title,
                    const cef::String& default_file_path, cef_string_list_t accept_filters,
                    int selected_accept_filter,
                    cef::Ref<cef_file_dialog_callback_t> callback) override;
  bool OnExecuteNativeFunction(const cef::String& function_name, const cef::String& params,
                               int js_callback_id, BrowserRef browser) override;
  bool OnExecuteNativeCallback(int cpp_callback_id, const cef::String& json) override;

 protected:
  // Closes dev tools, force-closes the browser and lets the handler go;
  // the derived control calls it when its host window is destroyed (and
  // from its destructor, in case it never had one).
  void ReleaseBrowser();

  cef::Ref<BrowserHandler> browser_handler_;
  std::shared_ptr<CefJSBridge> bridge_;

 private:
  cef::String main_frame_url_;
  bool devtools_open_ = false;
  AfterCreatedTasks::Remover pending_devtools_;  // an open waiting for the browser
  bool audio_muted_ = false;
  bool focus_wanted_ = false;
  std::atomic<int> native_call_thread_{-1};

  // Engine threads.
  HookSlot<void(cef_context_menu_params_t*, cef_menu_model_t*)> before_menu_;
  HookSlot<bool(cef_context_menu_params_t*, int, cef_event_flags_t)> menu_command_;
  TitleChangeCallback title_change_;
  AddressChangeCallback address_change_;
  MainAddressChangeCallback main_address_change_;
  HookSlot<bool(const std::wstring&)> popup_;
  LoadingStateCallback loading_state_;
  LoadStartCallback load_start_;
  LoadEndCallback load_end_;
  LoadErrorCallback load_error_;
  LoadWatchCallback load_watch_;
  AfterCreatedCallback after_created_;
  BeforeCloseCallback before_close_;
  RenderProcessTerminatedCallback render_terminated_;
  HookSlot<bool(BrowserRef, FrameRef, cef::Ref<cef_request_t>, bool)> before_navigate_;
  HookSlot<void(BrowserRef, cef::Ref<cef_download_item_t>, const cef::String&,
                cef::Ref<cef_before_download_callback_t>)>
      before_download_;
  HookSlot<void(BrowserRef, cef::Ref<cef_download_item_t>, cef::Ref<cef_download_item_callback_t>)>
      download_updated_;
  HookSlot<bool(cef_file_dialog_mode_t, const cef::String&, const cef::String&, cef_string_list_t,
                int, cef::Ref<cef_file_dialog_callback_t>)>
      file_dialog_;
  DevToolsVisibilityCallback devtools_visibility_;
};

}  // namespace comp
