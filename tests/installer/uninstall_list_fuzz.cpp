// Any list: the plan never reaches outside the installation's places. The
// first byte picks the input's form: XML text, or items made straight from
// the bytes (so the plan's rules are reached without valid XML).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "installer/uninstaller/path_rules.h"
#include "installer/uninstaller/uninstall_list.h"
#include "installer/uninstaller/uninstall_plan.h"

namespace {

const uninstaller::UninstallPlaces kPlaces = {L"C:\\u\\AppData\\gamenest\\brsvgw2",
                                              L"C:\\u\\Start Menu", L"C:\\u\\Desktop"};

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

bool InsidePlaces(const std::wstring& path) {
  return uninstaller::IsStrictlyInside(path, kPlaces.install_folder) ||
         uninstaller::IsStrictlyInside(path, kPlaces.start_menu) ||
         uninstaller::IsStrictlyInside(path, kPlaces.desktop);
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
  const uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(items, kPlaces);
  for (const uninstaller::PlannedStep& step : plan.steps) {
    switch (step.kind) {
      case uninstaller::StepKind::kDeleteUninstallKey:
        if (!uninstaller::IsPlainName(step.target)) std::abort();
        break;
      case uninstaller::StepKind::kDeleteTree:
        if (!uninstaller::IsStrictlyInside(step.target, kPlaces.install_folder)) std::abort();
        break;
      default:
        if (!InsidePlaces(step.target)) std::abort();
    }
  }
  return 0;
}
