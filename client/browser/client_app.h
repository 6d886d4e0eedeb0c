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
  // process (the build setting; empty in a release build).
  explicit ClientApp(std::string_view extra_switches);

  // The application table with a new reference, for the engine.
  cef_app_t* ShareApp() { return app_.Share(); }

  // Filled with "http" and "https" when the engine registers schemes.
  const std::vector<cef::String>& CookieSchemes() const { return cookie_schemes_; }

 private:
  ~ClientApp() override = default;

  static ClientApp* From(cef_app_t* self);
  static ClientApp* From(cef_browser_process_handler_t* self);
  static ClientApp* From(cef_render_process_handler_t* self);

  // CefApp
  static void CEF_CALLBACK OnBeforeCommandLineProcessing(cef_app_t* self,
                                                         const cef_string_t* process_type,
                                                         cef_command_line_t* command_line);
  static void CEF_CALLBACK OnRegisterCustomSchemes(cef_app_t* self,
                                                   cef_scheme_registrar_t* registrar);
  static cef_browser_process_handler_t* CEF_CALLBACK GetBrowserProcessHandler(cef_app_t* self);
  static cef_render_process_handler_t* CEF_CALLBACK GetRenderProcessHandler(cef_app_t* self);
  // CefBrowserProcessHandler
  static void CEF_CALLBACK OnContextInitialized(cef_browser_process_handler_t* self);
  // CefRenderProcessHandler
  static void CEF_CALLBACK OnWebKitInitialized(cef_render_process_handler_t* self);
  static void CEF_CALLBACK OnBrowserCreated(cef_render_process_handler_t* self,
                                            cef_browser_t* browser);
  static void CEF_CALLBACK OnContextCreated(cef_render_process_handler_t* self,
                                            cef_browser_t* browser, cef_frame_t* frame,
                                            cef_v8context_t* context);
  static void CEF_CALLBACK OnContextReleased(cef_render_process_handler_t* self,
                                             cef_browser_t* browser, cef_frame_t* frame,
                                             cef_v8context_t* context);
  static void CEF_CALLBACK OnFocusedNodeChanged(cef_render_process_handler_t* self,
                                                cef_browser_t* browser, cef_frame_t* frame,
                                                cef_domnode_t* node);
  static int CEF_CALLBACK OnProcessMessageReceived(cef_render_process_handler_t* self,
                                                   cef_browser_t* browser,
                                                   cef_process_id_t source_process,
                                                   cef_process_message_t* message);

  static void InstallRenderProcessHandler(cef_render_process_handler_t* table);
  void ReportFocusedNode(cef_browser_t* browser, bool editable);
  void AppendBrowserProcessSwitches(cef_command_line_t* command_line) const;
  void EnsureRenderBridge();

  cef::Interface<cef_app_t> app_{this};
  cef::Interface<cef_browser_process_handler_t> browser_process_{this};
  cef::Interface<cef_render_process_handler_t> render_process_{this};
  std::string extra_switches_;
  std::shared_ptr<CefJSBridge> render_bridge_;
  std::vector<cef::String> cookie_schemes_;
  bool focused_node_editable_ = false;
};

}  // namespace comp
