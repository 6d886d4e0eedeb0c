// The install report's record, its time field and its form on the wire.
#pragma once

#include <cstdint>
#include <string>

namespace telemetry {

inline constexpr wchar_t kReportFixedId[] = L"159372";
inline constexpr wchar_t kReportPath[] = L"/receive/zoverezivi";

// Drops a leading "zc" (exactly, lower case); anything else stays as it is.
std::wstring StripZcPrefix(const std::wstring& user_id);

// The low 32 bits of the seconds since 1970, as a signed decimal number.
std::wstring TimeFieldText(int64_t seconds_since_1970);

// The ten-field record "%s|%s|%s|%s|||||%s|%s"; the user id is taken as given.
std::wstring BuildReportRecord(const std::wstring& game_code, const std::wstring& user_id,
                               const std::wstring& step, const std::wstring& mac_text,
                               const std::wstring& time_text);

// Percent-encodes the bytes that cannot travel in a request line (controls,
// space, non-ASCII) and those a query parser reads as more than a character
// ("%", "#", the separators "&" ";" "=", "+" for a space); "|" and every
// other printable ASCII byte stay as they are.
std::string EncodeForRequestLine(const std::string& bytes);

// "http://" host path "?log=" wire-record "|" signature.
std::wstring BuildReportAddress(const std::wstring& host, const std::string& wire_record,
                                const std::wstring& signature);

// Sixteen digest bytes as 32 lowercase hexadecimal digits, in order.
std::wstring DigestHex(const uint8_t (&digest)[16]);

}  // namespace telemetry
