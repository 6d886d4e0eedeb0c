// The manifest's signature check and the installer's hash with the system's
// CryptoAPI, against data signed by openssl with the build's update key.
#include "client/update/update_crypto.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "client/update/update_rules.h"
#include "orvel/update_settings.h"
#include "platform/win/files.h"
#include "signature_fixture.h"

namespace update {
namespace {

std::string Bytes(const unsigned char* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

const std::string kData = Bytes(fixture::kData, sizeof fixture::kData);
const std::string kSignature = Bytes(fixture::kSignature, sizeof fixture::kSignature);
const std::string kKey = Bytes(settings::kUpdatePublicKey, sizeof settings::kUpdatePublicKey);

TEST(UpdateSignature, AcceptsTheBuildKeysSignature) {
  EXPECT_TRUE(VerifySignature(kData, kSignature, kKey));
}

TEST(UpdateSignature, RefusesEveryAlteration) {
  std::string flipped_data = kData;
  flipped_data[12] ^= 1;
  std::string flipped_signature = kSignature;
  flipped_signature[kSignature.size() / 2] ^= 0x40;
  struct Case {
    const char* what;
    std::string data, signature, key;
  } cases[] = {
      {"tampered manifest", flipped_data, kSignature, kKey},
      {"manifest with a byte more", kData + " ", kSignature, kKey},
      {"truncated manifest", kData.substr(0, kData.size() - 1), kSignature, kKey},
      {"tampered signature", kData, flipped_signature, kKey},
      {"truncated signature", kData, kSignature.substr(0, kSignature.size() - 1), kKey},
      {"signature with a byte more", kData, kSignature + std::string(1, '\0'), kKey},
      {"empty signature", kData, "", kKey},
      {"oversized signature", kData, std::string(4096, 'x'), kKey},
      {"wrong key", kData, Bytes(fixture::kWrongKeySignature, sizeof fixture::kWrongKeySignature),
       kKey},
      {"no key", kData, kSignature, ""},
      {"garbage key", kData, kSignature, kKey.substr(0, kKey.size() / 2)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(VerifySignature(c.data, c.signature, c.key)) << c.what;
  }
}

TEST(UpdateHash, Sha256OfKnownTexts) {
  std::optional<Sha256> abc = Sha256Of("abc");
  ASSERT_TRUE(abc);
  EXPECT_EQ(HexOf(abc->data(), abc->size()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::optional<Sha256> empty = Sha256Of("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(HexOf(empty->data(), empty->size()),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(UpdateHash, FileHashOnlyAtTheExpectedSize) {
  wchar_t folder[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  std::wstring path = std::wstring(folder) + L"orvel_update_hash_test.bin";
  std::string content(200000, 'q');
  ASSERT_TRUE(platform::WriteWholeFile(path, content, FILE_ATTRIBUTE_NORMAL));
  std::optional<Sha256> whole = Sha256OfFile(path, content.size());
  ASSERT_TRUE(whole);
  EXPECT_EQ(*whole, *Sha256Of(content));
  EXPECT_FALSE(Sha256OfFile(path, content.size() - 1));
  EXPECT_FALSE(Sha256OfFile(path, content.size() + 1));
  EXPECT_FALSE(Sha256OfFile(path + L".none", content.size()));
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace update
