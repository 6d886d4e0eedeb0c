// The client's update cycle on Win32: fetch and verify the signed manifest,
// download the installer aside, keep it only when it is whole and the
// publisher's, and hand it over when the client ends. Every failure is a
// value and a line in the update folder's log, never a message to the player.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "client/update/update_rules.h"

namespace update {

struct UpdateConfig {
  std::wstring folder;  // where downloads and their manifest stay, ends with "\"
  Address manifest;     // update.json; its signature is the same address + ".sig"
  std::vector<Origin> publisher;
  Version running{};
  std::string public_key;       // DER SubjectPublicKeyInfo
  std::wstring installer_name;  // <uid>_<suid>.exe
  std::wstring own_program;     // whose Authenticode signer the installer must have
};

// The running client's configuration: its build settings, its version, the
// player's identifiers from config.ini; nullopt (and a log line) when
// updates cannot work (identifiers that no installer name keeps).
std::optional<UpdateConfig> ClientUpdateConfig();

enum class CheckResult {
  kFailed,    // ignored: see the log
  kUpToDate,  // nothing newer
  kReady,     // a verified installer waits in the folder
  kStopped,
};

CheckResult CheckOnce(const UpdateConfig& config, const std::atomic<bool>& stop);

// The verified installer in the folder, when its signed manifest names a
// version newer than the running one and it still matches that manifest.
// Files of an older or applied update are removed.
std::optional<std::wstring> ReadyInstaller(const UpdateConfig& config);

// Starts the verified installer (from the folder, so its name carries the
// identifiers), at most a few times for one version so that an installer
// that keeps failing never locks the player out. True when it runs.
bool StartInstaller(const UpdateConfig& config, const std::wstring& installer);

void Log(const std::wstring& folder, const std::string& line);

}  // namespace update
