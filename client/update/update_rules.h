// Rules of the client's updates that need no Windows: the signed manifest's
// fields and bounds, version order, the publisher's origins, and the name the
// downloaded installer carries. Portable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// Bounds on what a server can make the client read or write.
inline constexpr size_t kMaxManifestBytes = 16 * 1024;
inline constexpr size_t kMaxSignatureBytes = 1024;  // RSA up to 8192 bits
inline constexpr uint64_t kMaxInstallerBytes = 512ull * 1024 * 1024;
inline constexpr int kMaxRedirects = 3;

// Four 16-bit numbers, as in the programs' version records.
using Version = std::array<uint16_t, 4>;

// "a.b.c.d", each a decimal of at most five digits up to 65535; nothing else.
std::optional<Version> ParseVersion(std::string_view text);
std::string VersionText(const Version& version);

// scheme://host[:port]; the port always explicit (80/443 by default).
struct Origin {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case
  uint16_t port = 0;
  bool operator==(const Origin& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
};

struct Address {
  Origin origin;
  std::string path;  // from the first "/", query included; "/" when empty
};

// An absolute http(s) address of printable ASCII with a plain host (letters,
// digits, ".", "-"), an optional port 1..65535, no user part and no fragment.
std::optional<Address> ParseAddress(std::string_view text);

// A redirect's Location (absolute, or a path on the same origin) resolved
// against the address that answered; nullopt for anything else.
std::optional<Address> ResolveRedirect(const Address& from, std::string_view location);

bool IsPublisherOrigin(const Origin& origin, const std::vector<Origin>& publisher);

struct Manifest {
  Version version{};
  Address installer;
  uint64_t size = 0;
  std::array<uint8_t, 32> sha256{};
};

enum class ManifestError {
  kNone,
  kMalformed,    // not a JSON object with the four fields of their types
  kTooLarge,     // the document, or the installer's size, over its bound
  kBadVersion,   // not four numbers
  kBadAddress,   // installer address not an http(s) address
  kForeignHost,  // installer outside the publisher's origins
  kNotNewer,     // version at or below the running one (a replay)
};

// Text for the client's log, e.g. "malformed".
const char* ErrorText(ManifestError error);

// Parses a verified manifest: {"version": "1.1.5.2", "installer": "<http(s)
// address>", "size": <bytes>, "sha256": "<64 hex digits>"}. Unknown fields
// are allowed (a later publisher may add some); duplicates are not.
ManifestError ParseManifest(std::string_view bytes, Manifest* manifest);

// What the client does with a parsed manifest: kNone means download it.
ManifestError CheckManifest(const Manifest& manifest, const Version& running,
                            const std::vector<Origin>& publisher);

// "<uid>_<suid>.exe", the name the installer reads the player's identifiers
// back from; nullopt when the identifiers would not survive that reading (a
// "_" in uid, a space, a character no file name takes, an empty uid) or the
// name would not be a plain file name.
std::optional<std::wstring> InstallerFileName(std::wstring_view uid, std::wstring_view suid);

// Time a download of `size` bytes may take: a fixed allowance plus the
// slowest rate still worth waiting for.
uint64_t DownloadDeadlineMs(uint64_t size);

// Milliseconds to the next check: the period after a check that ended (an
// update found or none), sooner after a failure (a network blip should not
// cost the player hours), doubling with each failure in a row up to the
// period. `previous_retry_ms` is the delay before this check when it was a
// retry, 0 otherwise.
inline constexpr uint64_t kCheckPeriodMs = 4ull * 60 * 60 * 1000;
inline constexpr uint64_t kFirstRetryMs = 10ull * 60 * 1000;
uint64_t NextCheckDelayMs(bool failed, uint64_t previous_retry_ms);

std::string HexOf(const uint8_t* bytes, size_t count);

}  // namespace update
