#include "client/update/update_crypto.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <vector>

#include "platform/win/scoped.h"

namespace update {
namespace {

struct ProviderTraits {
  using Value = HCRYPTPROV;
  static Value None() { return 0; }
  static bool IsValid(Value v) { return v != 0; }
  static void Close(Value v) { (void)CryptReleaseContext(v, 0); }
};
struct KeyTraits {
  using Value = HCRYPTKEY;
  static Value None() { return 0; }
  static bool IsValid(Value v) { return v != 0; }
  static void Close(Value v) { (void)CryptDestroyKey(v); }
};
struct HashTraits {
  using Value = HCRYPTHASH;
  static Value None() { return 0; }
  static bool IsValid(Value v) { return v != 0; }
  static void Close(Value v) { (void)CryptDestroyHash(v); }
};
using ScopedProvider = platform::Scoped<ProviderTraits>;
using ScopedKey = platform::Scoped<KeyTraits>;
using ScopedHash = platform::Scoped<HashTraits>;

ScopedProvider OpenProvider() {
  ScopedProvider provider;
  if (!CryptAcquireContextW(provider.receive(), nullptr, nullptr, PROV_RSA_AES,
                            CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
    provider.Reset();
  }
  return provider;
}

ScopedHash NewSha256(const ScopedProvider& provider) {
  ScopedHash hash;
  if (!provider || !CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, hash.receive())) {
    hash.Reset();
  }
  return hash;
}

bool HashBytes(const ScopedHash& hash, const void* data, size_t size) {
  const BYTE* bytes = static_cast<const BYTE*>(data);
  while (size > 0) {
    DWORD piece = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    if (!CryptHashData(hash.get(), bytes, piece, 0)) return false;
    bytes += piece;
    size -= piece;
  }
  return true;
}

std::optional<Sha256> HashValue(const ScopedHash& hash) {
  Sha256 value{};
  DWORD size = static_cast<DWORD>(value.size());
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, value.data(), &size, 0) || size != value.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool VerifySignature(std::string_view data, std::string_view signature,
                     std::string_view public_key) {
  if (signature.empty() || signature.size() > 1024 || public_key.empty()) return false;
  ScopedProvider provider = OpenProvider();
  if (!provider) return false;
  CERT_PUBLIC_KEY_INFO* info = nullptr;
  DWORD info_size = 0;
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO,
                           reinterpret_cast<const BYTE*>(public_key.data()),
                           static_cast<DWORD>(public_key.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr,
                           &info, &info_size)) {
    return false;
  }
  ScopedKey key;
  BOOL imported = CryptImportPublicKeyInfo(provider.get(), X509_ASN_ENCODING, info, key.receive());
  LocalFree(info);
  if (!imported) return false;
  ScopedHash hash = NewSha256(provider);
  if (!hash || !HashBytes(hash, data.data(), data.size())) return false;
  // The CryptoAPI reads signatures little-endian.
  std::vector<BYTE> reversed(signature.rbegin(), signature.rend());
  return CryptVerifySignatureW(hash.get(), reversed.data(), static_cast<DWORD>(reversed.size()),
                               key.get(), nullptr, 0) != FALSE;
}

std::optional<Sha256> Sha256Of(std::string_view data) {
  ScopedProvider provider = OpenProvider();
  ScopedHash hash = NewSha256(provider);
  if (!hash || !HashBytes(hash, data.data(), data.size())) return std::nullopt;
  return HashValue(hash);
}

std::optional<Sha256> Sha256OfFile(const std::wstring& path, uint64_t size) {
  platform::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER actual{};
  if (!file || !GetFileSizeEx(file.get(), &actual) ||
      static_cast<uint64_t>(actual.QuadPart) != size) {
    return std::nullopt;
  }
  ScopedProvider provider = OpenProvider();
  ScopedHash hash = NewSha256(provider);
  if (!hash) return std::nullopt;
  std::vector<char> buffer(1 << 16);
  uint64_t total = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      return std::nullopt;
    }
    if (read == 0) break;
    total += read;
    if (total > size || !HashBytes(hash, buffer.data(), read)) return std::nullopt;
  }
  if (total != size) return std::nullopt;
  return HashValue(hash);
}

}  // namespace update
