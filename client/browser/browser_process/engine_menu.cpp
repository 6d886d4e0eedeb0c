#include "client/browser/browser_process/engine_menu.h"

#include <vector>

#include "client/browser/browser_process/context_menu_rules.h"

namespace comp {

void TrimEngineMenu(cef_context_menu_params_t* params, cef_menu_model_t* model) {
  if (!model) return;
  const int flags = params ? params->get_type_flags(params) : 0;
  const int count = model->get_count(model);
  std::vector<MenuEntry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back({model->get_type_at(model, i) == MENUITEMTYPE_SEPARATOR,
                       model->get_command_id_at(model, i)});
  }
  const std::vector<bool> kept = KeptMenuEntries(flags, entries);
  for (int i = count - 1; i >= 0; --i) {
    if (!kept[static_cast<size_t>(i)]) model->remove_at(model, i);
  }
}

bool IsEngineMenuCommandAllowed(cef_context_menu_params_t* params, int command_id) {
  return IsMenuCommandAllowed(params ? params->get_type_flags(params) : 0, command_id);
}

}  // namespace comp
