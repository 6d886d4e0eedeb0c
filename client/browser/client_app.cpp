/*
 * Gives the engine its process-wide callbacks and configures the browser process. The constructor
 * fills the C tables with static functions, and each of these finds its ClientApp again through
 * From. Command-line switches are added before the engine starts up fully; the cookie schemes are
 * collected during scheme registration and applied once the context is initialized. The
 * render-process table is filled by InstallRenderProcessHandler.
 */
#include "client/browser/client_app.h"

#include "client/browser/cef/exports.h"
#include "client/browser/process_switches.h"

namespace comp {
namespace {

void Append(cef_command_line_t* command_line, const EngineSwitch& s) {
  cef::String name = cef::String::FromUtf8(s.name);
  // A switch with a value needs a different engine call from a bare one, so has_value decides, not
  // whether the value text is empty.
  if (s.has_value) {
    cef::String value = cef::String::FromUtf8(s.value);
    command_line->append_switch_with_value(command_line, name.get(), value.get());
  } else {
    command_line->append_switch(command_line, name.get());
  }
}

}  // namespace

// The view is copied into a string member, because the switches are parsed later, when the engine
// calls back.
ClientApp::ClientApp(std::string_view extra_switches) : extra_switches_(extra_switches) {
  cef_app_t* app = app_.Table();
  app->on_before_command_line_processing = &OnBeforeCommandLineProcessing;
  app->on_register_custom_schemes = &OnRegisterCustomSchemes;
  app->get_browser_process_handler = &GetBrowserProcessHandler;
  app->get_render_process_handler = &GetRenderProcessHandler;
  browser_process_.Table()->on_context_initialized = &OnContextInitialized;
  InstallRenderProcessHandler(render_process_.Table());
}

// One overload per table type: each table is a separate member of ClientApp, so the way back to
// the owner depends on which table the engine passes.
ClientApp* ClientApp::From(cef_app_t* self) {
  return cef::Interface<cef_app_t>::OwnerOf<ClientApp>(self);
}
ClientApp* ClientApp::From(cef_browser_process_handler_t* self) {
  return cef::Interface<cef_browser_process_handler_t>::OwnerOf<ClientApp>(self);
}
ClientApp* ClientApp::From(cef_render_process_handler_t* self) {
  return cef::Interface<cef_render_process_handler_t>::OwnerOf<ClientApp>(self);
}

void CEF_CALLBACK ClientApp::OnBeforeCommandLineProcessing(cef_app_t* self,
                                                           const cef_string_t* process_type,
                                                           cef_command_line_t* command_line) {
  // Adopted before the process type is tested, so the early return for sub-processes releases the
  // command line too.
  auto line = cef::Ref<cef_command_line_t>::Adopt(command_line);
  // Sub-processes inherit what the engine passes them.
  if (!line || !cef::View(process_type).empty()) return;
  From(self)->AppendBrowserProcessSwitches(line.get());
}

// The client's own switches are appended without a test and come first. An extra switch is
// therefore skipped if its name was given at start or is among the client's: with `foo=1` already
// on the line, an extra `foo=2` is dropped.
void ClientApp::AppendBrowserProcessSwitches(cef_command_line_t* command_line) const {
  for (const EngineSwitch& s : ClientSwitches()) Append(command_line, s);
  // A switch the process was started with wins over the build's default.
  for (const EngineSwitch& s : ParseSwitchList(extra_switches_)) {
    cef::String name = cef::String::FromUtf8(s.name);
    if (!command_line->has_switch(command_line, name.get())) Append(command_line, s);
  }
}

void CEF_CALLBACK ClientApp::OnRegisterCustomSchemes(cef_app_t* self,
                                                     cef_scheme_registrar_t* registrar) {
  // Held only to release the reference; no custom scheme is added to the registrar.
  auto held = cef::Ref<cef_scheme_registrar_t>::Adopt(registrar);
  ClientApp* app = From(self);
  // Cleared first so that a repeated call leaves two entries, not four.
  app->cookie_schemes_.clear();
  app->cookie_schemes_.push_back(cef::String::FromUtf8("http"));
  app->cookie_schemes_.push_back(cef::String::FromUtf8("https"));
}

cef_browser_process_handler_t* CEF_CALLBACK ClientApp::GetBrowserProcessHandler(cef_app_t* self) {
  // The engine releases the handler it receives, so it is given a new reference instead of the
  // bare table.
  return From(self)->browser_process_.Share();
}

cef_render_process_handler_t* CEF_CALLBACK ClientApp::GetRenderProcessHandler(cef_app_t* self) {
  return From(self)->render_process_.Share();
}

void CEF_CALLBACK ClientApp::OnContextInitialized(cef_browser_process_handler_t* self) {
  ClientApp* app = From(self);
  cef::Exports& api = cef::Api();
  // This version's forms: the manager and the scheme change each take a
  // completion callback, none here. The defaults (http, https, ws, wss)
  // stay supported whatever the list holds.
  auto manager =
      cef::Ref<cef_cookie_manager_t>::Adopt(api.cookie_manager_get_global_manager(nullptr));
  // Leaving here is before the list is allocated, so there is nothing to free.
  if (!manager) return;
  // The list belongs to this function: it is filled, lent to the manager for the call and freed
  // afterwards.
  cef_string_list_t schemes = api.string_list_alloc();
  for (const cef::String& s : app->cookie_schemes_) api.string_list_append(schemes, s.get());
  manager->set_supported_schemes(manager.get(), schemes, nullptr);
  api.string_list_free(schemes);
}

}  // namespace comp
