// Runs one piece of the client's update cycle with chosen settings, for the
// tests: "check" fetches, verifies and downloads; "ready" names the verified
// installer waiting in the folder; "apply" starts it.
// update_probe <check|ready|apply> <folder\> <manifest address> <running
//   version> <installer name> <program whose signer counts>
// Prints "result <word>" (and "installer <path>" for ready).
// update_probe signer <file> <program>: whether the file has the program's
// Authenticode signer, and what WinVerifyTrust said of both.
#include <windows.h>

#include <cstdio>
#include <string>

#include "client/update/update_check.h"
#include "client/update/update_signer.h"
#include "orvel/update_settings.h"
#include "platform/text/utf.h"

int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wstring(argv[1]) == L"signer") {
    // update_probe signer <file> <program whose signer counts>
    std::string trust;
    update::SignerVerdict verdict = update::CompareSigners(argv[2], argv[3], &trust);
    static const char* const kWords[] = {"same", "other", "own-unsigned"};
    std::printf("result %s\ntrust %s\n", kWords[static_cast<int>(verdict)], trust.c_str());
    return 0;
  }
  if (argc != 7) return 2;
  update::UpdateConfig config;
  config.folder = argv[2];
  std::optional<update::Address> manifest = update::ParseAddress(platform::WideToUtf8(argv[3]));
  std::optional<update::Version> running = update::ParseVersion(platform::WideToUtf8(argv[4]));
  if (!manifest || !running) return 2;
  config.manifest = *manifest;
  config.publisher = {manifest->origin};
  config.running = *running;
  config.public_key.assign(reinterpret_cast<const char*>(settings::kUpdatePublicKey),
                           sizeof settings::kUpdatePublicKey);
  config.installer_name = argv[5];
  config.own_program = argv[6];
  const std::wstring mode = argv[1];
  if (mode == L"check") {
    std::atomic<bool> stop{false};
    static const char* const kWords[] = {"failed", "up-to-date", "ready", "stopped"};
    std::printf("result %s\n", kWords[static_cast<int>(update::CheckOnce(config, stop))]);
    return 0;
  }
  std::optional<std::wstring> installer = update::ReadyInstaller(config);
  if (mode == L"ready") {
    std::printf("result %s\n", installer ? "ready" : "none");
    if (installer) std::printf("installer %s\n", platform::WideToUtf8(*installer).c_str());
    return 0;
  }
  if (mode == L"apply") {
    std::printf("result %s\n",
                installer && update::StartInstaller(config, *installer) ? "started" : "none");
    return 0;
  }
  return 2;
}
