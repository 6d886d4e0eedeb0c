#include "installer/uninstaller/uninstall_plan.h"

#include <algorithm>
#include <optional>

#include "installer/product.h"
#include "installer/uninstaller/path_rules.h"
#include "platform/path/paths.h"

namespace uninstaller {
namespace {

using installer::UninstallItem;

// The places in the form the installer wrote them, and what it puts there.
// The client keeps its downloaded updates here, under the local profile.
constexpr wchar_t kUpdateFolderName[] = L"update";

struct Shapes {
  std::wstring install_folder;
  std::wstring programs;
  std::wstring group;        // programs + "\Brisvane"
  std::wstring inner_group;  // group + "\Brisvane"
  std::wstring desktop;
  std::wstring desktop_link;
  std::wstring list_folder;
  std::wstring uninstaller;
  std::wstring local;          // the user's local profile folder
  std::wstring local_vendor;   // local + "\gamenest"
  std::wstring local_game;     // local_vendor + "\brsvgw2"
  std::wstring update_folder;  // local_game + "\update", the client's downloads
};

// A root is refused as a place, since everything on the drive or share would then count as lying
// inside it.
std::optional<std::wstring> Normalized(const std::wstring& path) {
  auto n = NormalizePath(path);
  if (!n || IsRootPath(*n)) return std::nullopt;
  return n;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() ? std::wstring() : platform::JoinPath(folder, name);
}

Shapes ShapesOf(const std::wstring& install_folder, const UninstallPlaces& places) {
  Shapes s;
  s.install_folder = install_folder;
  s.programs = Normalized(places.programs).value_or(L"");
  s.group = Join(s.programs, installer::kTitle);
  s.inner_group = Join(s.group, installer::kTitle);
  s.desktop = Normalized(places.desktop).value_or(L"");
  s.desktop_link = Join(s.desktop, std::wstring(installer::kTitle) + L".lnk");
  s.list_folder = Join(install_folder, installer::kUninstallListFolder);
  s.uninstaller = Join(install_folder, installer::kUninstallerExe);
  s.local = Normalized(places.local_app_data).value_or(L"");
  s.local_vendor = Join(s.local, installer::kVendorFolderName);
  s.local_game = Join(s.local_vendor, installer::kGameFolderName);
  s.update_folder = Join(s.local_game, kUpdateFolderName);
  return s;
}

// An empty shape stands for an unusable place and matches nothing.
bool Is(const std::wstring& path, const std::wstring& shape) {
  return !shape.empty() && EqualsIgnoringCase(path, shape);
}

// The list must outlive every other step.
bool NeededForRetry(const std::wstring& path, const Shapes& s) {
  return Is(path, s.list_folder) || IsStrictlyInside(path, s.list_folder);
}

void Add(UninstallPlan& plan, const Shapes& s, StepKind kind, const std::wstring& target,
         const std::wstring& place) {
  if (Is(target, s.uninstaller)) return;  // it removes itself, last of all
  // Anything at or below the list folder is held back, so the list is still there for another
  // attempt if an earlier step fails.
  auto& steps = NeededForRetry(target, s) ? plan.closing_steps : plan.steps;
  steps.push_back({kind, target, place});
}

bool PlanFile(const std::wstring& path, const Shapes& s, UninstallPlan& plan) {
  if (IsStrictlyInside(path, s.install_folder)) {
    Add(plan, s, StepKind::kDeleteFile, path, s.install_folder);
  } else if (Is(platform::FolderOf(path), s.inner_group) && EndsWithIgnoringCase(path, L".lnk")) {
    Add(plan, s, StepKind::kDeleteFile, path, s.programs);
  } else if (Is(path, s.desktop_link)) {
    Add(plan, s, StepKind::kDeleteFile, path, s.desktop);
  } else {
    return false;
  }
  return true;
}

// Only folders below the install folder are removed with their content. The install folder itself
// is not strictly inside and is refused here; it has its own item type.
bool PlanFolder(const std::wstring& path, const Shapes& s, UninstallPlan& plan) {
  if (IsStrictlyInside(path, s.install_folder)) {
    Add(plan, s, StepKind::kDeleteTree, path, s.install_folder);
  } else if (Is(path, s.group) || Is(path, s.inner_group)) {
    // The outer group can go only if the inner one is listed before it; otherwise it is not empty
    // yet and stays, which does not count as a failure.
    Add(plan, s, StepKind::kDeleteEmptyFolder, path, s.programs);
  } else {
    return false;
  }
  return true;
}

// Appends the steps for one item; false when the item may not be acted on.
bool PlanItem(const UninstallItem& item, const Shapes& s, UninstallPlan& plan) {
  switch (item.type) {
    case installer::kItemFile:
    case installer::kItemFolder: {
      auto path = NormalizePath(item.name);
      if (!path) return false;
      return item.type == installer::kItemFile ? PlanFile(*path, s, plan)
                                               : PlanFolder(*path, s, plan);
    }
    case installer::kItemPinnedLink: {
      if (!EqualsIgnoringCase(item.name, std::wstring(installer::kTitle) + L".lnk")) return false;
      // Unpinned first: the shell's verb needs the link, and a pin left
      // behind is a dead button on the taskbar.
      const std::wstring link =
          platform::JoinPath(s.install_folder, installer::kTitle + std::wstring(L".lnk"));
      plan.steps.push_back({StepKind::kUnpinFromTaskbar, link, s.install_folder});
      plan.steps.push_back({StepKind::kDeleteFile, link, s.install_folder});
      return true;
    }
    case installer::kItemUninstallKey:
      if (!EqualsIgnoringCase(item.name, installer::kGameFolderName)) return false;
      plan.closing_steps.push_back(
          {StepKind::kDeleteUninstallKey, installer::kGameFolderName, L""});
      return true;
    case installer::kItemInstallFolderName:
      if (!EqualsIgnoringCase(item.name, platform::LastComponent(s.install_folder))) return false;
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

// What the installer and its package name in the install folder.
constexpr const wchar_t* kInstalledFiles[] = {
    installer::kClientExe,           installer::kSettingsFile, installer::kNoticesFile,
    installer::kPackageInstallerExe, installer::kArchiveFile,  installer::kRunMarker};
constexpr const wchar_t* kInstalledFolders[] = {
    L"cef", L"resources", L"cef_temp", installer::kStagingFolder, installer::kBackupFolder};
constexpr wchar_t kUninstallLinkPrefix[] = L"\u5378\u8f7d";  // "uninstall"

bool SameStep(const PlannedStep& a, const PlannedStep& b) {
  return a.kind == b.kind && EqualsIgnoringCase(a.target, b.target) &&
         EqualsIgnoringCase(a.place, b.place);
}

void AddNew(std::vector<PlannedStep>& steps, const PlannedStep& step) {
  for (const PlannedStep& held : steps) {
    if (SameStep(held, step)) return;
  }
  steps.push_back(step);
}

}  // namespace

UninstallPlan PlanInstallationShapes(const UninstallPlaces& places) {
  UninstallPlan plan;
  auto install_folder = Normalized(places.install_folder);
  if (!install_folder ||
      !EqualsIgnoringCase(platform::LastComponent(*install_folder), installer::kGameFolderName) ||
      !EqualsIgnoringCase(platform::LastComponent(platform::FolderOf(*install_folder)),
                          installer::kVendorFolderName)) {
    return plan;
  }
  const Shapes s = ShapesOf(*install_folder, places);
  const std::wstring link = std::wstring(installer::kTitle) + L".lnk";
  PlanItem({link, installer::kItemPinnedLink}, s, plan);
  if (!s.inner_group.empty()) {
    for (const std::wstring& name : {link, kUninstallLinkPrefix + link}) {
      Add(plan, s, StepKind::kDeleteFile, Join(s.inner_group, name), s.programs);
    }
    Add(plan, s, StepKind::kDeleteEmptyFolder, s.inner_group, s.programs);
    Add(plan, s, StepKind::kDeleteEmptyFolder, s.group, s.programs);
  }
  if (!s.desktop_link.empty()) Add(plan, s, StepKind::kDeleteFile, s.desktop_link, s.desktop);
  for (const wchar_t* name : kInstalledFiles) {
    Add(plan, s, StepKind::kDeleteFile, Join(s.install_folder, name), s.install_folder);
  }
  for (const wchar_t* name : kInstalledFolders) {
    Add(plan, s, StepKind::kDeleteTree, Join(s.install_folder, name), s.install_folder);
  }
  Add(plan, s, StepKind::kDeleteTree, s.list_folder, s.install_folder);
  if (!s.local.empty()) {
    // Whatever the client downloaded, and its parents once nothing else
    // (another game's folder) is left in them.
    Add(plan, s, StepKind::kDeleteTree, s.update_folder, s.local);
    Add(plan, s, StepKind::kDeleteEmptyFolder, s.local_game, s.local);
    Add(plan, s, StepKind::kDeleteEmptyFolder, s.local_vendor, s.local);
  }
  PlanItem({installer::kGameFolderName, installer::kItemUninstallKey}, s, plan);
  plan.remove_install_folder = true;
  return plan;
}

void AddMissingSteps(UninstallPlan& plan, const UninstallPlan& more) {
  for (const PlannedStep& step : more.steps) AddNew(plan.steps, step);
  for (const PlannedStep& step : more.closing_steps) AddNew(plan.closing_steps, step);
  // Folders removed only once empty go last, the deepest first.
  auto depth = [](const PlannedStep& step) {
    return step.kind != StepKind::kDeleteEmptyFolder
               ? 0
               : 1 + std::count(step.target.begin(), step.target.end(), L'\\');
  };
  std::stable_sort(plan.steps.begin(), plan.steps.end(),
                   [&](const PlannedStep& a, const PlannedStep& b) {
                     const auto da = depth(a), db = depth(b);
                     return da != db && (da == 0 || (db != 0 && da > db));
                   });
  std::stable_partition(
      plan.closing_steps.begin(), plan.closing_steps.end(),
      [](const PlannedStep& step) { return step.kind != StepKind::kDeleteUninstallKey; });
  plan.remove_install_folder |= more.remove_install_folder;
  plan.refused.insert(plan.refused.end(), more.refused.begin(), more.refused.end());
}

void KeepEntry(UninstallPlan& plan) {
  for (auto* steps : {&plan.steps, &plan.closing_steps}) {
    steps->erase(std::remove_if(steps->begin(), steps->end(),
                                [](const PlannedStep& step) {
                                  return step.kind == StepKind::kDeleteUninstallKey;
                                }),
                 steps->end());
  }
}

bool IsMovedShape(const installer::UninstallItem& item) {
  auto path = Normalized(item.name);
  if (!path) return false;
  const std::wstring name = platform::LastComponent(*path);
  const std::wstring link = std::wstring(installer::kTitle) + L".lnk";
  switch (item.type) {
    case installer::kItemFile:
      return EqualsIgnoringCase(name, link) ||
             EqualsIgnoringCase(name, kUninstallLinkPrefix + link);
    case installer::kItemFolder:
      return EqualsIgnoringCase(name, installer::kTitle);
    default:
      return false;
  }
}

bool EntryNamesProgram(const std::wstring& uninstall_string, const std::wstring& own_path) {
  std::wstring named = uninstall_string;
  if (named.size() >= 2 && named.front() == L'"' && named.back() == L'"') {
    named = named.substr(1, named.size() - 2);
  }
  auto a = NormalizePath(named);
  auto b = NormalizePath(own_path);
  return a && b && EqualsIgnoringCase(*a, *b);
}

UninstallPlan PlanUninstall(const installer::UninstallItems& items, const UninstallPlaces& places) {
  UninstallPlan plan;
  auto install_folder = Normalized(places.install_folder);
  // Without a sound install folder nothing is known to be ours.
  if (!install_folder) {
    plan.refused = items;
    return plan;
  }
  const Shapes shapes = ShapesOf(*install_folder, places);
  // A refused item does not stop the rest. A repeated file gives two steps, and the second finds
  // it missing, which counts as removed.
  for (const UninstallItem& item : items) {
    if (!PlanItem(item, shapes, plan)) plan.refused.push_back(item);
  }
  // The entry goes after the files it stands for.
  std::stable_partition(
      plan.closing_steps.begin(), plan.closing_steps.end(),
      [](const PlannedStep& step) { return step.kind != StepKind::kDeleteUninstallKey; });
  // By now a list order of key, list file has become list file, key; the other closing steps keep
  // their order.
  return plan;
}

}  // namespace uninstaller
