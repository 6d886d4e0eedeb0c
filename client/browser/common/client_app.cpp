// The application object of every process: its engine tables and the
// schemes every process registers.
#include "client/browser/common/client_app.h"

#include "client/browser/cef/callback.h"

namespace comp {

// The three interface members are initialised before this body runs, so their tables can be filled
// here.
ClientApp::ClientApp(std::string_view extra_switches, std::wstring_view program_folder)
    : extra_switches_(extra_switches), program_folder_(program_folder) {
  cef_app_t* app = app_.Table();
  cef::Bind<&ClientApp::OnBeforeCommandLineProcessing>(app->on_before_command_line_processing);
  cef::Bind<&ClientApp::OnRegisterCustomSchemes>(app->on_register_custom_schemes);
  // These two slots are bound to the member interfaces themselves, not to methods, and those live
  // as long as this object.
  cef::BindShare<&ClientApp::browser_process_>(app->get_browser_process_handler);
  cef::BindShare<&ClientApp::render_process_>(app->get_render_process_handler);
  InstallBrowserProcessHandler();
  InstallRenderProcessHandler();
}

void ClientApp::OnRegisterCustomSchemes(cef::Ref<cef_scheme_registrar_t>) {
  // Emptying the list first keeps a repeated call at two entries instead of four.
  cookie_schemes_.clear();
  cookie_schemes_.push_back(cef::String::FromUtf8("http"));
  cookie_schemes_.push_back(cef::String::FromUtf8("https"));
}

}  // namespace comp
