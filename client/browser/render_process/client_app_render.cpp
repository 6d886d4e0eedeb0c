// The render-process side of the application object: the hooks of the
// page-native bridge and the focus reports, on the render main thread.
#include "client/browser/cef/callback.h"
#include "client/browser/cef/thread.h"
#include "client/browser/common/cef_js_bridge.h"
#include "client/browser/common/client_app.h"
#include "client/browser/render_process/cef_js_handler.h"
#include "client/browser/render_process/process_messages.h"

namespace comp {

// The engine reaches only the members bound into this table, so a new hook needs its own line
// here.
void ClientApp::InstallRenderProcessHandler() {
  using A = ClientApp;
  cef_render_process_handler_t* table = render_process_.Table();
  cef::Bind<&A::OnWebKitInitialized>(table->on_web_kit_initialized);
  cef::Bind<&A::OnBrowserCreated>(table->on_browser_created);
  cef::Bind<&A::OnContextCreated>(table->on_context_created);
  cef::Bind<&A::OnContextReleased>(table->on_context_released);
  cef::Bind<&A::OnFocusedNodeChanged>(table->on_focused_node_changed);
  cef::Bind<&A::OnProcessMessageReceived>(table->on_process_message_received);
}

// One bridge serves the V8 handler and the hooks below, so a callback parked through the handler
// is found when its reply arrives. Repeated calls keep the first bridge; a second one would start
// with empty tables.
void ClientApp::EnsureRenderBridge() {
  if (!render_bridge_) render_bridge_ = std::make_shared<CefJSBridge>();
}

void ClientApp::OnWebKitInitialized() {
  CEF_CHECK_ON(TID_RENDERER);
  EnsureRenderBridge();
  (void)CefJSHandler::RegisterExtension(render_bridge_);  // pages then lack the bridge
}

void ClientApp::OnBrowserCreated(cef::Ref<cef_browser_t>) {
  CEF_CHECK_ON(TID_RENDERER);
  EnsureRenderBridge();
}

void ClientApp::OnContextCreated(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t> frame,
                                 cef::Ref<cef_v8context_t> context) {
  // Makes the dereference below valid even if no earlier hook has created the bridge.
  EnsureRenderBridge();
  render_bridge_->OnContextCreated(browser.get(), frame.get(), context.get());
}

void ClientApp::OnContextReleased(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t> frame,
                                  cef::Ref<cef_v8context_t> context) {
  // Without a bridge nothing was stored for the context, so there is nothing to drop.
  if (render_bridge_) render_bridge_->OnContextReleased(browser.get(), frame.get(), context.get());
}

bool ClientApp::OnProcessMessageReceived(cef::Ref<cef_browser_t> browser, cef_process_id_t,
                                         cef::Ref<cef_process_message_t> message) {
  if (render_bridge_) (void)render_bridge_->OnProcessMessageReceived(browser.get(), message.get());
  return false;  // the engine is told "not handled" for every message
}

void ClientApp::OnFocusedNodeChanged(cef::Ref<cef_browser_t> browser, cef::Ref<cef_frame_t>,
                                     cef::Ref<cef_domnode_t> node) {
  CEF_CHECK_ON(TID_RENDERER);
  // A null node, as when focus lands on no element, counts as not editable.
  const bool editable = node && node->is_editable(node.get());
  ReportFocusedNode(browser.get(), editable);
}

// Sends only changes: from one text field to another nothing goes out, from a field to a link one
// message with false does. A null browser leaves the stored flag as it was, so the change is still
// noticed at the next report.
void ClientApp::ReportFocusedNode(cef_browser_t* browser, bool editable) {
  if (!browser || editable == focused_node_editable_) return;
  focused_node_editable_ = editable;
  RenderProcessEnd::Send<bridge::FocusedNodeChanged>(browser, {editable});
}

}  // namespace comp
