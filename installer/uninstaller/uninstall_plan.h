// What the uninstaller will do with a list, decided before anything is touched.
#pragma once

#include <string>
#include <vector>

#include "installer/uninstall_items.h"

namespace uninstaller {

// The only folders an installation writes to; nothing outside is ever touched.
struct UninstallPlaces {
  std::wstring install_folder;  // where unists.exe lives
  std::wstring programs;        // the start menu's programs folder, which holds the group
  std::wstring desktop;
  std::wstring local_app_data;  // the user's local profile, which holds the client's downloads
};

enum class StepKind {
  kUnpinFromTaskbar,  // the shell's unpin of a link still on disk
  kDeleteFile,
  kDeleteTree,         // a folder of the install folder, with its content
  kDeleteEmptyFolder,  // a start-menu group folder, only once it is empty
  kDeleteUninstallKey,
};

struct PlannedStep {
  StepKind kind;
  std::wstring target;  // normalized path, or the uninstall key's name
  std::wstring place;   // the folder of UninstallPlaces the target lies in
};

struct UninstallPlan {
  std::vector<PlannedStep> steps;  // in list order
  // What a second attempt needs (the list, the uninstaller, the entry), the
  // entry last: carried out only once every other step has succeeded.
  std::vector<PlannedStep> closing_steps;
  bool remove_install_folder = false;  // at the very end, when it is empty
  std::vector<installer::UninstallItem> refused;
};

UninstallPlan PlanUninstall(const installer::UninstallItems& items, const UninstallPlaces& places);

// What the entry stands for, whatever the list says: the names the installer
// and its package give things in each place. Nothing unless the install
// folder has the installer's shape (...\gamenest\brsvgw2).
UninstallPlan PlanInstallationShapes(const UninstallPlaces& places);

// Adds the steps of `more` that `plan` lacks. Group folders go after
// everything else, the inner one first, since they go only once empty.
void AddMissingSteps(UninstallPlan& plan, const UninstallPlan& more);

// Drops the steps that would delete the uninstall entry (it names another
// installation's uninstaller).
void KeepEntry(UninstallPlan& plan);

// True for a refused item that carries the name of a shortcut or group the
// installer makes: one made in a place that has moved since (a desktop or
// start menu redirected), never touched, and no reason to refuse for good.
bool IsMovedShape(const installer::UninstallItem& item);

// True when an entry's "UninstallString" names the program at `own_path`,
// quoted or not, whatever the case and separators.
bool EntryNamesProgram(const std::wstring& uninstall_string, const std::wstring& own_path);

}  // namespace uninstaller
