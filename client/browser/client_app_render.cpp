// The render-process side of the application object: the hooks of the
// page-native bridge and the focus reports.
#include "client/browser/cef/exports.h"
#include "client/browser/client_app.h"

namespace comp {

void ClientApp::InstallRenderProcessHandler(cef_render_process_handler_t* table) {
  table->on_focused_node_changed = &OnFocusedNodeChanged;
}

void CEF_CALLBACK ClientApp::OnFocusedNodeChanged(cef_render_process_handler_t* self,
                                                  cef_browser_t* browser, cef_frame_t* frame,
                                                  cef_domnode_t* node) {
  auto held_browser = cef::Ref<cef_browser_t>::Adopt(browser);
  auto held_frame = cef::Ref<cef_frame_t>::Adopt(frame);
  auto held_node = cef::Ref<cef_domnode_t>::Adopt(node);
  const bool editable = node && node->is_editable(node);
  From(self)->ReportFocusedNode(browser, editable);
}

void ClientApp::ReportFocusedNode(cef_browser_t* browser, bool editable) {
  if (!browser || editable == focused_node_editable_) return;
  focused_node_editable_ = editable;
  cef::Exports& api = cef::Api();
  cef::String name = cef::String::FromUtf8("FocusedNodeChanged");
  auto message = cef::Ref<cef_process_message_t>::Adopt(api.process_message_create(name.get()));
  if (!message) return;
  auto args = cef::Ref<cef_list_value_t>::Adopt(message->get_argument_list(message.get()));
  if (args) args->set_bool(args.get(), 0, editable ? 1 : 0);
  // This version sends process messages through the browser.
  browser->send_process_message(browser, PID_BROWSER, message.Share());
}

}  // namespace comp
