// The engine's application object, one per process: the browser process's
// switches and cookie schemes, and the render process's hooks into the
// page-native bridge.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"

namespace comp {

class CefJSBridge;

class ClientApp : public cef::RefCountedObject {
 public:
  // `extra_switches`: switches of a demo or test build for the browser
  // process (the build setting; empty in a release build). `program_folder`:
  // the client's own folder, with its trailing separator.
  ClientApp(std::string_view extra_switches, std::wstring_view program_folder);

  // The application table with a new reference, for the engine.
  cef_app_t* ShareApp() { return app_.Share(); }

  // Filled with "http" and "https" when the engine registers schemes.
  const std::vector<cef::String>& CookieSchemes() const { return cookie_schemes_; }

 private:
  ~ClientApp() override = default;

  // CefApp, every process (common/client_app.cpp)
  void OnRegisterCustomSchemes(cef::Ref<cef_scheme_registrar_t> registrar);
  // CefApp and CefBrowserProcessHandler, acting in the browser process
  // (browser_process/client_app_browser.cpp)
  void OnBeforeCommandLineProcessing(const cef::String& process_type,
                                     cef::Ref<cef_command_line_t> command_line);
  void OnContextInitialized();
  // CefRenderProcessHandler (render_process/client_app_render.cpp; the
  // render main thread)
  void OnWebKitInitialized();
  void OnBrowserCreated(cef::Ref<cef_browser_t> browser);
  void OnContextCreated(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t> frame,
                        cef::Ref<cef_v8context_t> context);
  void OnContextReleased(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t> frame,
                         cef::Ref<cef_v8context_t> context);
  void OnFocusedNodeChanged(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t> frame,
                            cef::Ref<cef_domnode_t> node);
  bool OnProcessMessageReceived(cef::Ref<cef_browser_t> browser, cef_process_id_t source_process,
                                cef::Ref<cef_process_message_t> message);

  void InstallBrowserProcessHandler();
  void InstallRenderProcessHandler();
  void ReportFocusedNode(cef_browser_t* browser, bool editable);
  void AppendBrowserProcessSwitches(cef_command_line_t* command_line) const;
  void EnsureRenderBridge();

  cef::Interface<cef_app_t> app_{this};
  cef::Interface<cef_browser_process_handler_t> browser_process_{this};
  cef::Interface<cef_render_process_handler_t> render_process_{this};
  std::string extra_switches_;
  std::wstring program_folder_;
  std::shared_ptr<CefJSBridge> render_bridge_;
  std::vector<cef::String> cookie_schemes_;
  bool focused_node_editable_ = false;
};

}  // namespace comp
