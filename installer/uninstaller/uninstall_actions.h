// Carrying out an uninstall plan on disk and in the registry.
#pragma once

#include <string>
#include <vector>

#include "installer/uninstaller/uninstall_plan.h"

namespace uninstaller {

// Runs the steps in order; every step may fail alone (a file in use stays).
// Nothing is reached through a link: what a link leads to is left alone, and
// a link in a listed place counts as not removed. True when nothing listed
// is left, apart from folders kept because they hold something not listed.
bool CarryOutSteps(const std::vector<PlannedStep>& steps);

// Removes the running uninstaller and then, when asked, its folder if it is
// empty by then. Where the system refuses to delete a running program, a
// short-lived command processor finishes the job after this process ends.
void RemoveSelf(const std::wstring& own_path, const std::wstring& install_folder,
                bool remove_install_folder);

}  // namespace uninstaller
