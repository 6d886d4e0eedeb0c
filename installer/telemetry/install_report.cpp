#include "installer/telemetry/install_report.h"

#include <windows.h>
#include <wincrypt.h>

#include <ctime>

#include "platform/win/code_page.h"
#include "installer/telemetry/http_client.h"
#include "installer/telemetry/machine_identity.h"
#include "installer/telemetry/report_record.h"
#include "orvel/installer_settings.h"

namespace {

// Released where obtained, on every path.
struct ScopedProvider {
  // Zero means nothing was acquired, so a failed acquire leaves the destructor with nothing to
  // release.
  HCRYPTPROV handle = 0;
  ~ScopedProvider() {
    if (handle) CryptReleaseContext(handle, 0);
  }
};
struct ScopedHash {
  HCRYPTHASH handle = 0;
  ~ScopedHash() {
    if (handle) CryptDestroyHash(handle);
  }
};

bool Md5Digest(const std::string& bytes, BYTE (&digest)[16]) {
  ScopedProvider provider;
  // A verify context opens no stored key container; hashing needs no private key.
  if (!CryptAcquireContextW(&provider.handle, nullptr, nullptr, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT)) {
    return false;
  }
  // Declared after the provider so that it is destroyed first: a hash must go before the provider
  // it was created from.
  ScopedHash hash;
  if (!CryptCreateHash(provider.handle, CALG_MD5, 0, 0, &hash.handle)) return false;
  const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
  if (!CryptHashData(hash.handle, data, static_cast<DWORD>(bytes.size()), 0)) return false;
  // Goes in as the capacity, 16, and comes back as the number of bytes written.
  DWORD size = sizeof(digest);
  return CryptGetHashParam(hash.handle, HP_HASHVAL, digest, &size, 0) && size == sizeof(digest);
}

}  // namespace

std::wstring Md5Hex(const std::wstring& text) {
  BYTE digest[16];
  if (!Md5Digest(platform::WideToAnsi(text), digest)) return std::wstring();
  return telemetry::DigestHex(digest);
}

int SendInstallReportTo(const std::wstring& host, const std::wstring& user_id,
                        const std::wstring& game_code, const std::wstring& step) {
  const std::wstring record =
      telemetry::BuildReportRecord(game_code, telemetry::StripZcPrefix(user_id), step,
                                   QueryMacAddress(), telemetry::TimeFieldText(_time64(nullptr)));
  const std::wstring signature = Md5Hex(record + settings::kReportSigningKey);
  const std::string wire = telemetry::EncodeForRequestLine(platform::WideToAnsi(record));
  CHttpClient client;
  std::wstring reply;
  return client.SendGetRequest(telemetry::BuildReportAddress(host, wire, signature), reply);
}

int SendInstallReport(const std::wstring& user_id, const std::wstring& game_code,
                      const std::wstring& step) {
  return SendInstallReportTo(settings::kLogServiceHost, user_id, game_code, step);  // never retried
}
