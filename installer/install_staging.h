// The install as a swap: the new files are placed and checked in a staging
// folder beside the live ones, then renamed into place one by one with the
// old ones moved aside, so a failure at any point can put the old ones back.
// Renames stay on one volume (both folders are inside the install folder),
// so the swap needs no room of its own and cannot fail half-written.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "installer/package_files.h"

namespace installer {

// The first listed file under `folder` that is missing or differs in size
// or SHA-256 from the list; empty when every one matches.
std::wstring FirstUnlikeFile(const std::wstring& folder, const std::vector<PackageFile>& files);

struct SwapOutcome {
  bool placed = false;
  std::wstring failed_path;  // the relative path that could not be moved
  DWORD error = 0;           // and why
  bool rolled_back = true;   // every old file is back in place
};

// Moves each relative path from `staging` to `live`, the file it replaces
// first to `backup`. On the first failure every step is undone in reverse
// order; what cannot be undone stays in `backup` for the next run.
SwapOutcome SwapIntoPlace(const std::wstring& staging, const std::wstring& live,
                          const std::wstring& backup, const std::vector<std::wstring>& paths);

// What a swap that was ended midway left in `backup` is moved back over the
// live files; false when something is left there.
bool RestoreInterruptedSwap(const std::wstring& live, const std::wstring& backup);

// Removes a folder and everything under it; a link inside is removed itself,
// never followed. True when nothing of it is left.
bool RemoveFolderTree(const std::wstring& folder);

}  // namespace installer
