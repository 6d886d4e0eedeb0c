// unists: removes what the installer listed in unist\unist.xml, and nothing else.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/win/dll_search.h"
#include "installer/process_check.h"
#include "installer/product.h"
#include "platform/win/scoped.h"
#include "installer/shell_folders.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "installer/uninstaller/uninstall_actions.h"
#include "installer/uninstaller/uninstall_list.h"
#include "installer/uninstaller/path_rules.h"
#include "installer/uninstaller/uninstall_plan.h"
#include "installer/uninstaller/uninstall_texts.h"

namespace {

enum ExitCode {
  kRemoved = 0,
  kDeclined = 1,
  kClientRunning = 2,
  kNoList = 3,
  kIncomplete = 4,  // something listed is left; the list, the entry and unists stay for a retry
  kRemovedSomeLeft = 5,  // removed, entry and all; what was changed since the install stays
};

const wchar_t kCaption[] = L"Brisvane";
// A list larger than this is no list the installer wrote.
constexpr size_t kMaxListBytes = 16 << 20;

// The comparison ignores case, so "/s" works too. Argument 0 is the program itself and is passed
// over.
bool HasSilentSwitch() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool silent = false;
  for (int i = 1; args && i < count; ++i) {
    if (lstrcmpiW(args[i], L"/S") == 0) silent = true;
  }
  // One call frees the whole array, strings included; a null pointer from a failed split is
  // accepted.
  LocalFree(args);
  return silent;
}

int Run() {
  using uninstaller::Text;
  const bool silent = HasSilentSwitch();
  // One language for the whole run: the user's interface language.
  const uninstaller::Language language = uninstaller::LanguageOf(GetUserDefaultUILanguage());
  // Says `text` and names what it is about; a text about nothing left is not said.
  auto tell = [&](Text text, const std::vector<std::wstring>& names = {}) {
    if (silent || (text == Text::kLeftBehind && names.empty())) return;
    MessageBoxW(nullptr, uninstaller::TextNaming(text, language, names).c_str(), kCaption,
                MB_OK | MB_ICONINFORMATION);
  };
  const std::wstring own_path = uninstaller::FromModulePath(platform::ModulePath());
  const std::wstring install_folder = platform::FolderOf(own_path);

  std::string xml;
  installer::UninstallItems items;
  const std::wstring list_path =
      platform::JoinPath(platform::JoinPath(install_folder, installer::kUninstallListFolder),
                         installer::kUninstallListFile);
  const uninstaller::UninstallPlaces places = {
      install_folder, installer::GetShellFolder(CSIDL_PROGRAMS),
      installer::GetShellFolder(CSIDL_DESKTOP), installer::GetShellFolder(CSIDL_LOCAL_APPDATA)};
  const uninstaller::UninstallPlan shapes = uninstaller::PlanInstallationShapes(places);
  // An entry naming another uninstaller is another installation's.
  const auto entry = uninstaller::ReadEntryUninstallString();
  const bool our_entry = entry && uninstaller::EntryNamesProgram(*entry, own_path);
  const bool others_entry = entry && !entry->empty() && !our_entry;
  // Without its list, an installation its entry leads to is still known by
  // its shapes; anywhere else nothing is known to be ours.
  const bool listed = platform::ReadWholeFile(list_path, kMaxListBytes, &xml) &&
                      uninstaller::ParseUninstallList(xml, items);
  if (!listed && !(our_entry && !shapes.steps.empty())) {
    tell(Text::kNoList);
    return kNoList;
  }
  if (installer::IsProcessRunning(installer::kClientExe)) {
    tell(Text::kClientRunning);
    return kClientRunning;
  }
  if (!silent && MessageBoxW(nullptr, uninstaller::TextOf(Text::kConfirm, language), kCaption,
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return kDeclined;
  }

  // The list, and what the entry stands for whatever the list says.
  uninstaller::UninstallPlan plan = uninstaller::PlanUninstall(items, places);
  uninstaller::AddMissingSteps(plan, shapes);
  if (others_entry) uninstaller::KeepEntry(plan);

  uninstaller::StepsOutcome outcome = uninstaller::CarryOutSteps(plan.steps);
  std::vector<std::wstring> held = outcome.held;
  for (const installer::UninstallItem& item : plan.refused) {
    (uninstaller::IsMovedShape(item) ? outcome.changed : held).push_back(item.name);
  }
  if (held.empty()) {
    const uninstaller::StepsOutcome closing = uninstaller::CarryOutSteps(plan.closing_steps);
    held = closing.held;
    outcome.changed.insert(outcome.changed.end(), closing.changed.begin(), closing.changed.end());
    // Never gone while an entry still leads here.
    if (held.empty() && !others_entry && uninstaller::ReadEntryUninstallString()) {
      held.push_back(uninstaller::EntryPath());
    }
  }
  if (!held.empty()) {
    held.insert(held.end(), outcome.changed.begin(), outcome.changed.end());
    tell(Text::kIncomplete, held);
    return kIncomplete;
  }
  // Said before the program goes: its removal waits only so long for it to end.
  tell(Text::kLeftBehind, outcome.changed);
  uninstaller::RemoveSelf(own_path, install_folder, plan.remove_install_folder);
  return outcome.changed.empty() ? kRemoved : kRemovedSomeLeft;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  platform::RestrictDllSearchToSystem();
  platform::ScopedOle ole;  // the shell folder lookups
  return Run();
}
