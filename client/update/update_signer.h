// Whether a downloaded installer is signed (Authenticode) by the running
// client's own signer.
#pragma once

#include <string>

namespace update {

enum class SignerVerdict {
  kSameSigner,
  kOtherSigner,  // unsigned, tampered, or another publisher
  kOwnUnsigned,  // the running client carries no signature to compare with
};

// `trust_text` receives what WinVerifyTrust said of both files, for the log.
SignerVerdict CompareSigners(const std::wstring& installer, const std::wstring& own_program,
                             std::string* trust_text);

}  // namespace update
