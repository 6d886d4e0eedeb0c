#include "installer/uninstaller/uninstall_plan.h"

#include "installer/uninstaller/path_rules.h"

namespace uninstaller {
namespace {

using installer::UninstallItem;

bool InsideAnyPlace(const std::wstring& path, const UninstallPlaces& places) {
  return IsStrictlyInside(path, places.install_folder) ||
         IsStrictlyInside(path, places.start_menu) || IsStrictlyInside(path, places.desktop);
}

// Appends the step for one item; false when the item may not be acted on.
bool PlanItem(const UninstallItem& item, const UninstallPlaces& places,
              const std::wstring& install_folder, UninstallPlan& plan) {
  switch (item.type) {
    case installer::kItemFile:
      if (!InsideAnyPlace(item.name, places)) return false;
      plan.steps.push_back({StepKind::kDeleteFile, *NormalizeLocalPath(item.name)});
      return true;
    case installer::kItemFolder:
      if (IsStrictlyInside(item.name, install_folder)) {
        plan.steps.push_back({StepKind::kDeleteTree, *NormalizeLocalPath(item.name)});
        return true;
      }
      if (!InsideAnyPlace(item.name, places)) return false;
      plan.steps.push_back({StepKind::kDeleteEmptyFolder, *NormalizeLocalPath(item.name)});
      return true;
    case installer::kItemPinnedLink:
      if (!IsPlainName(item.name)) return false;
      // Unpinned first: the shell's verb needs the link, and a pin left
      // behind is a dead button on the taskbar.
      plan.steps.push_back({StepKind::kUnpinFromTaskbar, install_folder + L"\\" + item.name});
      plan.steps.push_back({StepKind::kDeleteFile, install_folder + L"\\" + item.name});
      return true;
    case installer::kItemUninstallKey:
      if (!IsPlainName(item.name)) return false;
      plan.steps.push_back({StepKind::kDeleteUninstallKey, item.name});
      return true;
    case installer::kItemInstallFolderName:
      if (!EqualsIgnoringCase(item.name, LastComponent(install_folder))) return false;
      plan.remove_install_folder = true;
      return true;
    case installer::kItemTitle:
    case installer::kItemGameCode:
    case installer::kItemUserId:
      return true;  // identifiers: nothing on disk
    default:
      return false;
  }
}

}  // namespace

UninstallPlan PlanUninstall(const installer::UninstallItems& items, const UninstallPlaces& places) {
  UninstallPlan plan;
  auto install_folder = NormalizeLocalPath(places.install_folder);
  // Without a sound install folder nothing is known to be ours.
  if (!install_folder || install_folder->size() <= 3) {
    plan.refused = items;
    return plan;
  }
  for (const UninstallItem& item : items) {
    if (!PlanItem(item, places, *install_folder, plan)) plan.refused.push_back(item);
  }
  return plan;
}

}  // namespace uninstaller
