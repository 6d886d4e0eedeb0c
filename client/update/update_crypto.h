// What Windows 7 and later provide for checking an update: the manifest's
// RSA signature (PKCS#1 v1.5, SHA-256) and the installer's SHA-256, through
// the CryptoAPI's AES provider.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace update {

using Sha256 = std::array<uint8_t, 32>;

// True when `signature` (big-endian, as openssl writes it) signs `data` with
// the key whose DER SubjectPublicKeyInfo is `public_key`.
bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view public_key);

std::optional<Sha256> Sha256Of(std::string_view data);

// The file's SHA-256 when it holds exactly `size` bytes.
std::optional<Sha256> Sha256OfFile(const std::wstring& path, uint64_t size);

}  // namespace update
