// What the player is told when a run cannot finish, in the product's language.
#pragma once

#include <string>

namespace installer {

// "Brisvane could not be installed completely[; the earlier installation is
// unchanged]. [The game is running: close it and run the installer again.]
// Details are in the install log: <path>".
std::wstring RunFailedMessage(bool unchanged, bool client_running, const std::wstring& log_path);

}  // namespace installer
