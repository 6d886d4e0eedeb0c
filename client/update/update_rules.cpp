#include "client/update/update_rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace update {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal of 1..digits digits up to `max`.
std::optional<uint32_t> ParseNumber(std::string_view text, size_t digits, uint32_t max) {
  if (text.empty() || text.size() > digits) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Printable ASCII without space: what an address may hold on the wire.
bool IsAddressText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses `bytes`; *duplicate tells whether an object named a key twice (the
// parser keeps the last, and a signed document must mean one thing).
nlohmann::json ParseJson(std::string_view bytes, bool* duplicate) {
  *duplicate = false;
  std::vector<std::set<std::string>> keys;
  auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) keys.emplace_back();
    if (event == Event::object_end && !keys.empty()) keys.pop_back();
    if (event == Event::key && !keys.empty() && parsed.is_string() &&
        !keys.back().insert(parsed.get_ref<const std::string&>()).second) {
      *duplicate = true;
    }
    return true;
  };
  return nlohmann::json::parse(bytes.begin(), bytes.end(), callback, false);
}

}  // namespace

std::optional<Version> ParseVersion(std::string_view text) {
  Version version{};
  for (size_t i = 0; i < version.size(); ++i) {
    size_t dot = text.find('.');
    bool last = i + 1 == version.size();
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    std::optional<uint32_t> part = ParseNumber(text.substr(0, dot), 5, 65535);
    if (!part) return std::nullopt;
    version[i] = static_cast<uint16_t>(*part);
    text = last ? std::string_view() : text.substr(dot + 1);
  }
  return version;
}

std::string VersionText(const Version& version) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]);
}

std::optional<Address> ParseAddress(std::string_view text) {
  if (text.size() > 2048 || !IsAddressText(text)) return std::nullopt;
  size_t colon = text.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  Address address;
  address.origin.scheme = Lower(text.substr(0, colon));
  uint16_t default_port = 0;
  if (address.origin.scheme == "http") {
    default_port = 80;
  } else if (address.origin.scheme == "https") {
    default_port = 443;
  } else {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 3);
  size_t path_at = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, path_at);
  std::string_view path = path_at == std::string_view::npos ? "/" : rest.substr(path_at);
  if (path.find('#') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  size_t port_at = authority.find(':');
  std::string_view host = authority.substr(0, port_at);
  if (host.empty() || host.size() > 253 ||
      !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
    return std::nullopt;
  }
  address.origin.host = Lower(host);
  address.origin.port = default_port;
  if (port_at != std::string_view::npos) {
    std::optional<uint32_t> port = ParseNumber(authority.substr(port_at + 1), 5, 65535);
    if (!port || *port == 0) return std::nullopt;
    address.origin.port = static_cast<uint16_t>(*port);
  }
  address.path = path.front() == '?' ? "/" + std::string(path) : std::string(path);
  return address;
}

std::optional<Address> ResolveRedirect(const Address& from, std::string_view location) {
  if (!location.empty() && location.front() == '/' && (location.size() < 2 || location[1] != '/')) {
    if (location.size() > 2048 || !IsAddressText(location) ||
        location.find_first_of("#\\") != std::string_view::npos) {
      return std::nullopt;
    }
    return Address{from.origin, std::string(location)};
  }
  return ParseAddress(location);
}

bool IsPublisherOrigin(const Origin& origin, const std::vector<Origin>& publisher) {
  return std::find(publisher.begin(), publisher.end(), origin) != publisher.end();
}

const char* ErrorText(ManifestError error) {
  switch (error) {
    case ManifestError::kNone:
      return "ok";
    case ManifestError::kMalformed:
      return "malformed";
    case ManifestError::kTooLarge:
      return "over its size bound";
    case ManifestError::kBadVersion:
      return "bad version";
    case ManifestError::kBadAddress:
      return "bad installer address";
    case ManifestError::kForeignHost:
      return "installer outside the publisher's hosts";
    case ManifestError::kNotNewer:
      return "not newer than the running version";
  }
  return "unknown";
}

ManifestError ParseManifest(std::string_view bytes, Manifest* manifest) {
  if (bytes.size() > kMaxManifestBytes) return ManifestError::kTooLarge;
  bool duplicate = false;
  nlohmann::json document = ParseJson(bytes, &duplicate);
  if (duplicate || !document.is_object()) return ManifestError::kMalformed;
  auto version = document.find("version");
  auto installer = document.find("installer");
  auto size = document.find("size");
  auto sha256 = document.find("sha256");
  if (version == document.end() || !version->is_string() || installer == document.end() ||
      !installer->is_string() || size == document.end() || !size->is_number_unsigned() ||
      sha256 == document.end() || !sha256->is_string()) {
    return ManifestError::kMalformed;
  }
  std::optional<Version> parsed_version = ParseVersion(version->get_ref<const std::string&>());
  if (!parsed_version) return ManifestError::kBadVersion;
  std::optional<Address> address = ParseAddress(installer->get_ref<const std::string&>());
  if (!address) return ManifestError::kBadAddress;
  const std::string& hex = sha256->get_ref<const std::string&>();
  if (hex.size() != 64) return ManifestError::kMalformed;
  Manifest out;
  for (size_t i = 0; i < out.sha256.size(); ++i) {
    int high = HexValue(hex[2 * i]), low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return ManifestError::kMalformed;
    out.sha256[i] = static_cast<uint8_t>(high * 16 + low);
  }
  out.size = size->get<uint64_t>();
  if (out.size == 0) return ManifestError::kMalformed;
  if (out.size > kMaxInstallerBytes) return ManifestError::kTooLarge;
  out.version = *parsed_version;
  out.installer = *address;
  *manifest = out;
  return ManifestError::kNone;
}

ManifestError CheckManifest(const Manifest& manifest, const Version& running,
                            const std::vector<Origin>& publisher) {
  if (manifest.version <= running) return ManifestError::kNotNewer;
  if (!IsPublisherOrigin(manifest.installer.origin, publisher)) return ManifestError::kForeignHost;
  if (manifest.size == 0 || manifest.size > kMaxInstallerBytes) return ManifestError::kTooLarge;
  return ManifestError::kNone;
}

std::optional<std::wstring> InstallerFileName(std::wstring_view uid, std::wstring_view suid) {
  constexpr std::wstring_view kNotInName = L"\\/:*?\"<>| ";
  auto plain = [&](std::wstring_view part) {
    return std::none_of(part.begin(), part.end(), [&](wchar_t c) {
      return c < 0x20 || c == 0x7F || kNotInName.find(c) != std::wstring_view::npos;
    });
  };
  if (uid.empty() || uid.find(L'_') != std::wstring_view::npos || !plain(uid) || !plain(suid) ||
      uid.size() + suid.size() > 200) {
    return std::nullopt;
  }
  return std::wstring(uid) + L"_" + std::wstring(suid) + L".exe";
}

uint64_t DownloadDeadlineMs(uint64_t size) {
  constexpr uint64_t kAllowanceMs = 30000;
  constexpr uint64_t kSlowestBytesPerSecond = 128 * 1024;
  return kAllowanceMs + size * 1000 / kSlowestBytesPerSecond;
}

uint64_t NextCheckDelayMs(bool failed, uint64_t previous_retry_ms) {
  if (!failed) return kCheckPeriodMs;
  if (previous_retry_ms == 0) return kFirstRetryMs;
  return std::min(previous_retry_ms * 2, kCheckPeriodMs);
}

std::string HexOf(const uint8_t* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

}  // namespace update
