// Carrying out an uninstall plan on disk and in the registry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "installer/uninstaller/uninstall_plan.h"

namespace uninstaller {

// What steps left, by path (the entry by its registry path).
struct StepsOutcome {
  // Still there as the installer made it (in use, refused for now): a
  // retry can remove it.
  std::vector<std::wstring> held;
  // Changed since the install (another kind of object, or a link on the
  // way): not the installation's any more, so left for good.
  std::vector<std::wstring> changed;

  // True when nothing is left, apart from folders kept because they hold
  // something not listed.
  explicit operator bool() const { return held.empty() && changed.empty(); }
};

// Runs the steps in order; every step may fail alone (a file in use stays).
// Nothing is reached through a link: what a link leads to is left alone, and
// a link in a listed place counts as changed.
StepsOutcome CarryOutSteps(const std::vector<PlannedStep>& steps);

// The "UninstallString" of the product's uninstall entry; no value when
// there is no entry, empty when the entry has none.
std::optional<std::wstring> ReadEntryUninstallString();

// The entry's registry path, as the player would look for it.
std::wstring EntryPath();

// Removes the running uninstaller and then, when asked, its folder if it is
// empty by then. Where the system refuses to delete a running program, a
// short-lived command processor finishes the job after this process ends.
void RemoveSelf(const std::wstring& own_path, const std::wstring& install_folder,
                bool remove_install_folder);

}  // namespace uninstaller
