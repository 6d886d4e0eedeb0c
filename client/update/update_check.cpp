#include "client/update/update_check.h"

#include <windows.h>
#include <shlobj.h>
#include <userenv.h>

#include <cstdio>

#include "client/settings_file.h"
#include "client/update/update_crypto.h"
#include "client/update/update_fetch.h"
#include "client/update/update_signer.h"
#include "orvel/client_settings.h"
#include "orvel/product_info.h"
#include "orvel/update_settings.h"
#include "platform/text/utf.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace update {
namespace {

constexpr wchar_t kManifestFile[] = L"update.json";
constexpr wchar_t kSignatureFile[] = L"update.json.sig";
constexpr wchar_t kAttemptsFile[] = L"attempts";
constexpr wchar_t kLogFile[] = L"update.log";
constexpr wchar_t kPartSuffix[] = L".part";
constexpr DWORD kMaxLogBytes = 256 * 1024;
constexpr uint64_t kManifestDeadlineMs = 30000;
constexpr int kMaxStartsPerVersion = 3;

std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

// The user's own local profile folder, outside the install folder, so that
// nothing the installer replaces or moves is held by the installer itself
// (its program file and working folder). Only this user may write there,
// unlike the shared temporary folders.
std::wstring UpdateFolder() {
  wchar_t local[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) {
    return std::wstring();
  }
  return std::wstring(local) + L"\\gamenest\\brsvgw2\\update\\";
}

// The user's environment as a fresh logon has it: the client changed its
// own (the engine's folder in the search path, a stand-in command shell).
void* UserEnvironment() {
  HANDLE token = nullptr;
  void* environment = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token)) {
    if (!CreateEnvironmentBlock(&environment, token, FALSE)) environment = nullptr;
    CloseHandle(token);
  }
  return environment;
}

void LogFetch(const UpdateConfig& config, const char* what, const FetchOutcome& outcome) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: %s (status %d, error %lu, %llu bytes)", what,
                ErrorText(outcome.error), outcome.status, outcome.system_error,
                static_cast<unsigned long long>(outcome.bytes));
  Log(config.folder, text);
}

// The manifest when `signature` signs `bytes` with the built-in key.
std::optional<Manifest> VerifiedManifest(const UpdateConfig& config, const std::string& bytes,
                                         const std::string& signature, ManifestError* error) {
  *error = ManifestError::kMalformed;
  if (!VerifySignature(bytes, signature, config.public_key)) return std::nullopt;
  Manifest manifest;
  *error = ParseManifest(bytes, &manifest);
  if (*error == ManifestError::kNone)
    *error = CheckManifest(manifest, config.running, config.publisher);
  if (*error != ManifestError::kNone) return std::nullopt;
  return manifest;
}

void Remove(const std::wstring& path) { (void)DeleteFileW(path.c_str()); }  // may be absent

// An installer still running (it starts the client it installed) cannot be
// removed yet: the kept manifest then stays, so that a later look removes
// them both.
void RemovePending(const UpdateConfig& config) {
  const std::wstring installer = config.folder + config.installer_name;
  if (!DeleteFileW(installer.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return;
  for (const std::wstring& name : {config.installer_name + kPartSuffix, std::wstring(kAttemptsFile),
                                   std::wstring(kSignatureFile), std::wstring(kManifestFile)}) {
    Remove(config.folder + name);
  }
}

bool Matches(const std::wstring& path, const Manifest& manifest) {
  std::optional<Sha256> hash = Sha256OfFile(path, manifest.size);
  return hash && *hash == manifest.sha256;
}

// Downloads the installer into `part`: exactly the manifest's size, in time,
// the SHA-256 it names and the client's own signer, or nothing is kept.
bool Download(const UpdateConfig& config, const Manifest& manifest, const std::wstring& part,
              const std::atomic<bool>& stop) {
  FetchOutcome outcome;
  {
    // No sharing while it is written: nothing else reads a half file.
    platform::ScopedHandle file(CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      Log(config.folder, "download: cannot create " + Narrow(part));
      return false;
    }
    FetchLimits limits{manifest.size, DownloadDeadlineMs(manifest.size)};
    outcome =
        Fetch(manifest.installer, config.publisher, limits, stop, [&](std::string_view piece) {
          DWORD written = 0;
          return WriteFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &written,
                           nullptr) &&
                 written == piece.size();
        });
  }
  // Each failure removes the part before it is logged: on a full disk the
  // log line only fits once the part has gone.
  if (outcome.error != FetchError::kNone || outcome.bytes != manifest.size) {
    Remove(part);
    // The only way to end early without an error: the server closed.
    LogFetch(config, outcome.error == FetchError::kNone ? "download: short" : "download", outcome);
    return false;
  }
  if (!Matches(part, manifest)) {
    Remove(part);
    Log(config.folder, "download: SHA-256 differs from the manifest's");
    return false;
  }
  std::string trust;
  SignerVerdict signer = CompareSigners(part, config.own_program, &trust);
  if (signer == SignerVerdict::kOtherSigner) {
    Remove(part);
    Log(config.folder, "download: not signed by the client's signer (" + trust + ")");
    return false;
  }
  if (signer == SignerVerdict::kOwnUnsigned) {
    Log(config.folder, "download: the client is unsigned, signer not compared");
  }
  return true;
}

}  // namespace

void Log(const std::wstring& folder, const std::string& line) {
  const std::wstring path = folder + kLogFile;
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  const bool full = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
                    (data.nFileSizeHigh != 0 || data.nFileSizeLow > kMaxLogBytes);
  platform::ScopedHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                          full ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                          nullptr));
  if (!file) return;  // a log that cannot be written changes nothing
  SYSTEMTIME now;
  GetSystemTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  const std::string text = stamp + line + "\r\n";
  DWORD written = 0;
  (void)WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::optional<UpdateConfig> ClientUpdateConfig() {
  UpdateConfig config;
  config.folder = UpdateFolder();
  std::optional<Address> manifest = ParseAddress(Narrow(settings::kUpdateManifestUrl));
  std::optional<Address> portal = ParseAddress(Narrow(settings::kPortalOrigin) + "/");
  std::optional<Version> running = ParseVersion(ORVEL_PRODUCT_VERSION);
  client::PlayerIds ids = client::ReadPlayerIds(client::SettingsFilePath());
  std::optional<std::wstring> name = InstallerFileName(ids.uid, ids.suid);
  if (config.folder.empty()) return std::nullopt;
  if (!manifest || !portal || !running || !name) {
    Log(config.folder, "no updates: the player's identifiers make no installer name");
    return std::nullopt;
  }
  config.manifest = *manifest;
  config.publisher = {manifest->origin};
  if (!IsPublisherOrigin(portal->origin, config.publisher))
    config.publisher.push_back(portal->origin);
  config.running = *running;
  config.public_key.assign(reinterpret_cast<const char*>(settings::kUpdatePublicKey),
                           sizeof settings::kUpdatePublicKey);
  config.installer_name = *name;
  config.own_program = platform::ModulePath();
  return config;
}

CheckResult CheckOnce(const UpdateConfig& config, const std::atomic<bool>& stop) {
  if (!platform::CreateFolderTree(config.folder)) return CheckResult::kFailed;
  FetchLimits manifest_limits{kMaxManifestBytes, kManifestDeadlineMs};
  std::string bytes, signature;
  FetchOutcome outcome =
      FetchText(config.manifest, config.publisher, manifest_limits, stop, &bytes);
  if (outcome.error == FetchError::kNone) {
    Address signature_address = config.manifest;
    signature_address.path += ".sig";
    FetchLimits signature_limits{kMaxSignatureBytes, kManifestDeadlineMs};
    outcome = FetchText(signature_address, config.publisher, signature_limits, stop, &signature);
  }
  if (outcome.error == FetchError::kStopped) return CheckResult::kStopped;
  if (outcome.error != FetchError::kNone) {
    LogFetch(config, "manifest", outcome);
    return CheckResult::kFailed;
  }
  ManifestError error = ManifestError::kNone;
  std::optional<Manifest> manifest = VerifiedManifest(config, bytes, signature, &error);
  if (!manifest) {
    if (!VerifySignature(bytes, signature, config.public_key)) {
      Log(config.folder, "manifest: signature does not verify");
      return CheckResult::kFailed;
    }
    Log(config.folder, std::string("manifest: ") + ErrorText(error));
    if (error != ManifestError::kNotNewer) return CheckResult::kFailed;
    (void)ReadyInstaller(config);  // removes what an applied update left
    return CheckResult::kUpToDate;
  }
  const std::wstring installer = config.folder + config.installer_name;
  const std::wstring part = installer + kPartSuffix;
  std::string kept;
  if (!platform::ReadWholeFile(config.folder + kManifestFile, kMaxManifestBytes, &kept) ||
      kept != bytes) {
    Remove(config.folder + kAttemptsFile);  // a new update gets its own tries
  }
  // The manifest is kept first: a download is only ever judged by the
  // signed document that named it.
  if (!platform::WriteWholeFile(config.folder + kSignatureFile, signature, FILE_ATTRIBUTE_NORMAL) ||
      !platform::WriteWholeFile(config.folder + kManifestFile, bytes, FILE_ATTRIBUTE_NORMAL)) {
    Log(config.folder, "manifest: cannot be kept in the update folder");
    return CheckResult::kFailed;
  }
  if (Matches(installer, *manifest)) return CheckResult::kReady;
  if (!Download(config, *manifest, part, stop)) {
    return stop.load() ? CheckResult::kStopped : CheckResult::kFailed;
  }
  if (!MoveFileExW(part.c_str(), installer.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Remove(part);
    Log(config.folder, "download: cannot be put in place");
    return CheckResult::kFailed;
  }
  Log(config.folder,
      "ready: " + VersionText(manifest->version) + " as " + Narrow(config.installer_name));
  return CheckResult::kReady;
}

std::optional<std::wstring> ReadyInstaller(const UpdateConfig& config) {
  std::string bytes, signature;
  if (!platform::ReadWholeFile(config.folder + kManifestFile, kMaxManifestBytes, &bytes) ||
      !platform::ReadWholeFile(config.folder + kSignatureFile, kMaxSignatureBytes, &signature)) {
    return std::nullopt;
  }
  ManifestError error = ManifestError::kNone;
  std::optional<Manifest> manifest = VerifiedManifest(config, bytes, signature, &error);
  if (!manifest) {
    // Applied, replaced by a later version, or not the publisher's.
    if (error == ManifestError::kNotNewer ||
        !VerifySignature(bytes, signature, config.public_key)) {
      RemovePending(config);
    }
    return std::nullopt;
  }
  const std::wstring installer = config.folder + config.installer_name;
  if (!Matches(installer, *manifest)) return std::nullopt;
  return installer;
}

bool StartInstaller(const UpdateConfig& config, const std::wstring& installer) {
  std::string attempts;
  (void)platform::ReadWholeFile(config.folder + kAttemptsFile, 64, &attempts);  // absent: none
  int count = std::atoi(attempts.c_str());
  if (count >= kMaxStartsPerVersion) {
    Log(config.folder, "apply: the installer failed too often, left for the player");
    return false;
  }
  (void)platform::WriteWholeFile(config.folder + kAttemptsFile, std::to_string(count + 1),
                                 FILE_ATTRIBUTE_NORMAL);  // a lost count only retries
  std::wstring command = L"\"" + installer + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  void* environment = UserEnvironment();
  const BOOL started = CreateProcessW(installer.c_str(), command.data(), nullptr, nullptr, FALSE,
                                      environment ? CREATE_UNICODE_ENVIRONMENT : 0, environment,
                                      config.folder.c_str(), &startup, &process);
  const DWORD error = GetLastError();
  if (environment) DestroyEnvironmentBlock(environment);
  if (!started) {
    Log(config.folder, "apply: the installer did not start (" + std::to_string(error) + ")");
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  Log(config.folder, "apply: installer started");
  return true;
}

}  // namespace update
