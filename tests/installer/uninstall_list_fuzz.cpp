// Any list: the plan, with the installation's shapes added, never reaches
// outside the installation's places. The first byte picks the input's form:
// XML text, or items made straight from the bytes (so the plan's rules are
// reached without valid XML).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installer/uninstaller/path_rules.h"
#include "installer/uninstaller/uninstall_list.h"
#include "installer/uninstaller/uninstall_plan.h"
#include "platform/path/paths.h"

namespace {

const uninstaller::UninstallPlaces kPlaces = {L"C:\\u\\AppData\\gamenest\\brsvgw2",
                                              L"C:\\u\\Start Menu\\Programs", L"C:\\u\\Desktop"};
const std::wstring kGroup = L"C:\\u\\Start Menu\\Programs\\Brisvane";

// Items from raw bytes: a type byte, then name units up to a 0xFF byte.
installer::UninstallItems ItemsFromBytes(const uint8_t* data, size_t size) {
  installer::UninstallItems items;
  size_t i = 0;
  while (i < size) {
    installer::UninstallItem item;
    item.type = data[i++] % 12;
    while (i < size && data[i] != 0xFF) item.name += static_cast<wchar_t>(data[i++]);
    ++i;
    items.push_back(item);
  }
  return items;
}

// Only what an installation makes: anything in the install folder, the
// group's two folders and the links in the inner one, the desktop link.
bool IsInstallationShape(const uninstaller::PlannedStep& step) {
  using uninstaller::EqualsIgnoringCase;
  using uninstaller::IsStrictlyInside;
  const std::wstring& t = step.target;
  switch (step.kind) {
    case uninstaller::StepKind::kDeleteUninstallKey:
      return t == L"brsvgw2";
    case uninstaller::StepKind::kDeleteTree:
      return IsStrictlyInside(t, kPlaces.install_folder);
    case uninstaller::StepKind::kDeleteEmptyFolder:
      return EqualsIgnoringCase(t, kGroup) || EqualsIgnoringCase(t, kGroup + L"\\Brisvane");
    case uninstaller::StepKind::kUnpinFromTaskbar:
      return t == kPlaces.install_folder + L"\\Brisvane.lnk";
    case uninstaller::StepKind::kDeleteFile:
      return IsStrictlyInside(t, kPlaces.install_folder) ||
             EqualsIgnoringCase(t, kPlaces.desktop + L"\\Brisvane.lnk") ||
             (EqualsIgnoringCase(platform::FolderOf(t), kGroup + L"\\Brisvane") &&
              uninstaller::EndsWithIgnoringCase(t, L".lnk"));
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  installer::UninstallItems items;
  if (data[0] & 1) {
    items = ItemsFromBytes(data + 1, size - 1);
  } else if (!uninstaller::ParseUninstallList(
                 std::string(reinterpret_cast<const char*>(data + 1), size - 1), items)) {
    return 0;
  }
  uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(items, kPlaces);
  // With what the entry stands for added, as the uninstaller runs it.
  uninstaller::AddMissingSteps(plan, uninstaller::PlanInstallationShapes(kPlaces));
  for (const auto* steps : {&plan.steps, &plan.closing_steps}) {
    for (const uninstaller::PlannedStep& step : *steps) {
      if (!IsInstallationShape(step)) std::abort();
      // Every path is checked for links below a place it lies strictly in.
      if (step.kind != uninstaller::StepKind::kDeleteUninstallKey &&
          !uninstaller::IsStrictlyInside(step.target, step.place)) {
        std::abort();
      }
    }
  }
  return 0;
}
