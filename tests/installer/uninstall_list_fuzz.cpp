// Any list text: the plan never reaches outside the installation's places.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installer/uninstaller/path_rules.h"
#include "installer/uninstaller/uninstall_list.h"
#include "installer/uninstaller/uninstall_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uninstaller::UninstallPlaces places = {L"C:\\u\\AppData\\gamenest\\brsvgw2",
                                               L"C:\\u\\Start Menu", L"C:\\u\\Desktop"};
  installer::UninstallItems items;
  if (!uninstaller::ParseUninstallList(std::string(reinterpret_cast<const char*>(data), size),
                                       items)) {
    return 0;
  }
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(items, places);
  for (const uninstaller::PlannedStep& step : plan.steps) {
    if (step.kind == uninstaller::StepKind::kDeleteUninstallKey) {
      if (!uninstaller::IsPlainName(step.target)) std::abort();
      continue;
    }
    const bool inside = uninstaller::IsStrictlyInside(step.target, places.install_folder) ||
                        uninstaller::IsStrictlyInside(step.target, places.start_menu) ||
                        uninstaller::IsStrictlyInside(step.target, places.desktop);
    if (!inside) std::abort();
    if (step.kind == uninstaller::StepKind::kDeleteTree &&
        !uninstaller::IsStrictlyInside(step.target, places.install_folder)) {
      std::abort();
    }
  }
  return 0;
}
