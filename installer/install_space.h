// Whether the install folder's disk can take a whole installation: checked
// before anything is written, so a short disk changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace installer {

// The most the run occupies at once: every unpacked entry, plus the archive
// while it is being unpacked or, later, what the package places (its
// installer file still there), each file rounded up to a whole cluster, and
// room for the settings, the uninstall list and the links. Nothing already
// there is counted as freed.
uint64_t InstallSpaceNeeded(uint64_t archive_bytes, const std::vector<uint64_t>& entry_bytes,
                            uint64_t placed_bytes);

// What the player is told when the disk is short, in the product's language.
std::wstring SpaceShortMessage(uint64_t needed_bytes, uint64_t free_bytes);

}  // namespace installer
