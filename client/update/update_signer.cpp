#include "client/update/update_signer.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>
#include <vector>

namespace update {
namespace {

struct Certificate {
  Certificate() = default;
  Certificate(const Certificate&) = delete;
  Certificate& operator=(const Certificate&) = delete;
  ~Certificate() {
    if (context) CertFreeCertificateContext(context);
  }
  PCCERT_CONTEXT context = nullptr;
};

// The certificate of the file's first Authenticode signer, if any.
void SignerOf(const std::wstring& path, Certificate* out) {
  HCERTSTORE store = nullptr;
  HCRYPTMSG message = nullptr;
  DWORD encoding = 0, content = 0, format = 0;
  if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                        CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                        0, &encoding, &content, &format, &store, &message, nullptr)) {
    return;
  }
  DWORD size = 0;
  if (CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, nullptr, &size) && size > 0) {
    std::vector<BYTE> info(size);
    if (CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, info.data(), &size)) {
      out->context = CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                CERT_FIND_SUBJECT_CERT, info.data(), nullptr);
    }
  }
  CryptMsgClose(message);
  CertCloseStore(store, 0);
}

// WinVerifyTrust's Authenticode answer for the file: 0 when its signature is
// intact and chains to a trusted root.
LONG TrustOf(const std::wstring& path) {
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof(file);
  file.pcwszFilePath = path.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof(data);
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  (void)WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return result;
}

}  // namespace

SignerVerdict CompareSigners(const std::wstring& installer, const std::wstring& own_program,
                             std::string* trust_text) {
  Certificate own;
  SignerOf(own_program, &own);
  if (!own.context) return SignerVerdict::kOwnUnsigned;
  Certificate theirs;
  SignerOf(installer, &theirs);
  const LONG own_trust = TrustOf(own_program);
  const LONG their_trust = TrustOf(installer);
  char text[96];
  std::snprintf(text, sizeof text, "trust: installer 0x%08lx, client 0x%08lx",
                static_cast<unsigned long>(their_trust), static_cast<unsigned long>(own_trust));
  *trust_text = text;
  if (!theirs.context) return SignerVerdict::kOtherSigner;
  CERT_INFO* their_info = theirs.context->pCertInfo;
  CERT_INFO* own_info = own.context->pCertInfo;
  if (their_trust == ERROR_SUCCESS && own_trust == ERROR_SUCCESS) {
    // Both chain to a trusted root: the same publisher from the same issuer,
    // whatever certificate it holds this year. (Wine answers success for
    // any intact signature, trusted root or not: there this is a check of
    // names, and the manifest's signature and hash carry the trust.)
    const bool same =
        CertCompareCertificateName(X509_ASN_ENCODING, &their_info->Subject, &own_info->Subject) &&
        CertCompareCertificateName(X509_ASN_ENCODING, &their_info->Issuer, &own_info->Issuer);
    return same ? SignerVerdict::kSameSigner : SignerVerdict::kOtherSigner;
  }
  // Roots nobody trusts (a test build): no less trusted than the client and
  // exactly its certificate. A broken signature of the installer never
  // passes: its answer differs from the client's.
  if (their_trust != own_trust) return SignerVerdict::kOtherSigner;
  return CertCompareCertificate(X509_ASN_ENCODING, their_info, own_info)
             ? SignerVerdict::kSameSigner
             : SignerVerdict::kOtherSigner;
}

}  // namespace update
