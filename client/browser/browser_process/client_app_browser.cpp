// The browser-process side of the application object: the switches of the
// browser process and the cookie schemes.
#include "client/browser/common/client_app.h"

#include "client/browser/browser_process/process_switches.h"
#include "client/browser/cef/callback.h"
#include "client/browser/cef/exports.h"

namespace comp {
namespace {

void Append(cef_command_line_t* command_line, const EngineSwitch& s) {
  cef::String name = cef::String::FromUtf8(s.name);
  if (s.has_value) {
    cef::String value = cef::String::FromUtf8(s.value);
    command_line->append_switch_with_value(command_line, name.get(), value.get());
  } else {
    command_line->append_switch(command_line, name.get());
  }
}

}  // namespace

void ClientApp::InstallBrowserProcessHandler() {
  cef::Bind<&ClientApp::OnContextInitialized>(browser_process_.Table()->on_context_initialized);
}

void ClientApp::OnBeforeCommandLineProcessing(const cef::String& process_type,
                                              cef::Ref<cef_command_line_t> command_line) {
  // Sub-processes inherit what the engine passes them.
  if (!command_line || !process_type.empty()) return;
  AppendBrowserProcessSwitches(command_line.get());
}

void ClientApp::AppendBrowserProcessSwitches(cef_command_line_t* command_line) const {
  for (const EngineSwitch& s : ClientSwitches(program_folder_)) Append(command_line, s);
  // A switch the process was started with wins over the build's default.
  for (const EngineSwitch& s : ParseSwitchList(extra_switches_)) {
    cef::String name = cef::String::FromUtf8(s.name);
    if (!command_line->has_switch(command_line, name.get())) Append(command_line, s);
  }
}

void ClientApp::OnContextInitialized() {
  cef::Exports& api = cef::Api();
  // This version's forms: the manager and the scheme change each take a
  // completion callback, none here. The defaults (http, https, ws, wss)
  // stay supported whatever the list holds.
  auto manager =
      cef::Ref<cef_cookie_manager_t>::Adopt(api.cookie_manager_get_global_manager(nullptr));
  if (!manager) return;
  cef_string_list_t schemes = api.string_list_alloc();
  for (const cef::String& s : cookie_schemes_) api.string_list_append(schemes, s.get());
  manager->set_supported_schemes(manager.get(), schemes, nullptr);
  api.string_list_free(schemes);
}

}  // namespace comp
