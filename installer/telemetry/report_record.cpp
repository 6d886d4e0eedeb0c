/*
 * Turns the parts of an install report into text: the bar-separated record, its percent-encoded
 * form, the request address and the digest digits. The functions share no state and depend only on
 * their arguments. BuildReportAddress expects a record that is already encoded and adds the
 * signature as one more field after a bar.
 */
#include "installer/telemetry/report_record.h"

#include <cstring>

namespace telemetry {

std::wstring StripZcPrefix(const std::wstring& user_id) {
  // Ids shorter than two characters compare unequal and stay whole. One prefix is dropped: "zczc5"
  // becomes "zc5".
  if (user_id.compare(0, 2, L"zc") == 0) return user_id.substr(2);
  return user_id;
}

std::wstring TimeFieldText(int64_t seconds_since_1970) {
  // Seconds beyond 2147483647 wrap: 2147483648 becomes "-2147483648".
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(seconds_since_1970));
  return std::to_wstring(static_cast<int32_t>(low));
}

std::wstring BuildReportRecord(const std::wstring& game_code, const std::wstring& user_id,
                               const std::wstring& step, const std::wstring& mac_text,
                               const std::wstring& time_text) {
  // The five bars enclose four empty fields, which makes ten fields in all.
  return game_code + L'|' + user_id + L'|' + step + L'|' + kReportFixedId + L"|||||" + mac_text +
         L'|' + time_text;
}

std::string EncodeForRequestLine(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string wire;
  wire.reserve(bytes.size());
  for (char c : bytes) {
    // As a signed char, a byte from 0x80 up would be negative and give a wrong index into the
    // digits.
    const auto b = static_cast<unsigned char>(c);
    // The first test also catches the zero byte, which strchr would otherwise find as the end of
    // its list. A space becomes "%20".
    if (b <= 0x20 || b >= 0x7F || std::strchr("%#&;=+", b) != nullptr) {
      wire += '%';
      wire += kHex[b >> 4];
      wire += kHex[b & 0x0F];
    } else {
      wire += c;
    }
  }
  return wire;
}

std::wstring BuildReportAddress(const std::wstring& host, const std::string& wire_record,
                                const std::wstring& signature) {
  // The wire record is ASCII only, so widening it byte by byte is exact.
  return L"http://" + host + kReportPath + L"?log=" +
         std::wstring(wire_record.begin(), wire_record.end()) + L'|' + signature;
}

std::wstring DigestHex(const uint8_t (&digest)[16]) {
  static constexpr wchar_t kHex[] = L"0123456789abcdef";
  std::wstring text;
  for (uint8_t b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

}  // namespace telemetry
