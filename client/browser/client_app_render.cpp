// The render-process side of the application object: the hooks of the
// page-native bridge and the focus reports.
#include "client/browser/cef/exports.h"
#include "client/browser/cef_js_bridge.h"
#include "client/browser/cef_js_handler.h"
#include "client/browser/client_app.h"

namespace comp {
namespace {

// Every engine object passed into a callback carries a reference to release.
template <typename T>
cef::Ref<T> Hold(T* p) {
  // Adopt takes over the reference already counted and adds none, so the release at the end of the
  // caller's scope balances the engine's.
  return cef::Ref<T>::Adopt(p);
}

}  // namespace

// Called from the constructor, so the hooks are in place before the engine can ask for the table.
void ClientApp::InstallRenderProcessHandler(cef_render_process_handler_t* table) {
  table->on_web_kit_initialized = &OnWebKitInitialized;
  table->on_browser_created = &OnBrowserCreated;
  table->on_context_created = &OnContextCreated;
  table->on_context_released = &OnContextReleased;
  table->on_focused_node_changed = &OnFocusedNodeChanged;
  table->on_process_message_received = &OnProcessMessageReceived;
}

// Creates the bridge once and never replaces it. The extension's handler and the hooks below must
// share one instance: a callback queued by a page's `call` is looked up in the same tables when
// its answer arrives as a process message.
void ClientApp::EnsureRenderBridge() {
  if (!render_bridge_) render_bridge_ = std::make_shared<CefJSBridge>();
}

void CEF_CALLBACK ClientApp::OnWebKitInitialized(cef_render_process_handler_t* self) {
  ClientApp* app = From(self);
  // Must come before the registration, which refuses a null bridge.
  app->EnsureRenderBridge();
  (void)CefJSHandler::RegisterExtension(app->render_bridge_);  // pages then lack the bridge
}

void CEF_CALLBACK ClientApp::OnBrowserCreated(cef_render_process_handler_t* self,
                                              cef_browser_t* browser) {
  // The browser itself is not used; holding it releases the reference that came with the call.
  auto held = Hold(browser);
  From(self)->EnsureRenderBridge();
}

void CEF_CALLBACK ClientApp::OnContextCreated(cef_render_process_handler_t* self,
                                              cef_browser_t* browser, cef_frame_t* frame,
                                              cef_v8context_t* context) {
  // The three locals keep the objects alive until the function returns, so the bridge can be given
  // the plain pointers, which it only borrows.
  auto b = Hold(browser);
  auto f = Hold(frame);
  auto c = Hold(context);
  ClientApp* app = From(self);
  app->EnsureRenderBridge();
  app->render_bridge_->OnContextCreated(browser, frame, context);
}

void CEF_CALLBACK ClientApp::OnContextReleased(cef_render_process_handler_t* self,
                                               cef_browser_t* browser, cef_frame_t* frame,
                                               cef_v8context_t* context) {
  auto b = Hold(browser);
  auto f = Hold(frame);
  auto c = Hold(context);
  ClientApp* app = From(self);
  // No bridge is created here, unlike on creation: without one there are no callbacks or page
  // functions of this context to drop.
  if (app->render_bridge_) app->render_bridge_->OnContextReleased(browser, frame, context);
}

int CEF_CALLBACK ClientApp::OnProcessMessageReceived(cef_render_process_handler_t* self,
                                                     cef_browser_t* browser,
                                                     cef_process_id_t source_process,
                                                     cef_process_message_t* message) {
  auto b = Hold(browser);
  auto m = Hold(message);
  (void)source_process;
  ClientApp* app = From(self);
  // The bridge's answer whether it knew the message is dropped on purpose, as the return value is
  // the same either way. Without a bridge the message is ignored.
  if (app->render_bridge_) (void)app->render_bridge_->OnProcessMessageReceived(browser, message);
  return 0;  // the engine is told "not handled" for every message
}

void CEF_CALLBACK ClientApp::OnFocusedNodeChanged(cef_render_process_handler_t* self,
                                                  cef_browser_t* browser, cef_frame_t* frame,
                                                  cef_domnode_t* node) {
  auto b = Hold(browser);
  auto f = Hold(frame);
  auto n = Hold(node);
  // A null node counts as not editable, so losing focus altogether is reported like moving to a
  // plain element.
  const bool editable = node && node->is_editable(node);
  From(self)->ReportFocusedNode(browser, editable);
}

// Tells the browser process only when the editable state changes. The stored state starts as
// false, so the sequence false, true, true, false sends two messages: true at the second step and
// false at the fourth.
void ClientApp::ReportFocusedNode(cef_browser_t* browser, bool editable) {
  if (!browser || editable == focused_node_editable_) return;
  focused_node_editable_ = editable;
  cef::Exports& api = cef::Api();
  cef::String name = cef::String::FromUtf8("FocusedNodeChanged");
  // Sending uses up one reference, so Share supplies an extra one and the local one is still
  // released on return.
  auto message = cef::Ref<cef_process_message_t>::Adopt(api.process_message_create(name.get()));
  if (!message) return;
  // The state travels as a bool at index 0 and has to be written before the message is sent. The
  // list comes with its own reference, which is released here as well.
  auto args = cef::Ref<cef_list_value_t>::Adopt(message->get_argument_list(message.get()));
  if (args) args->set_bool(args.get(), 0, editable ? 1 : 0);
  // This version sends process messages through the browser.
  browser->send_process_message(browser, PID_BROWSER, message.Share());
}

}  // namespace comp
