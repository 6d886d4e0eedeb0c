// The context-menu rule applied to the engine's own menu model.
#pragma once

#include "client/browser/cef/capi.h"

namespace comp {

// Removes what the rule leaves out (context_menu_rules.h); an empty model
// means the engine shows no menu.
void TrimEngineMenu(cef_context_menu_params_t* params, cef_menu_model_t* model);
// Whether a chosen command may run; a command that may not is answered as
// handled, so the engine does nothing.
bool IsEngineMenuCommandAllowed(cef_context_menu_params_t* params, int command_id);

}  // namespace comp
