/*
 * Judges by its text alone whether an address may go to the system's browser, and carries it over
 * a helper's command line. The receiving side repeats the test on what it was given.
 */
#include "client/system_browser_address.h"

namespace client {
namespace {

wchar_t LowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? c - L'A' + L'a' : c; }

// Folds only the text, so the prefix must be given in lower case.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Also refuses the control range 0x80 to 0x9F; units from 0xA0 up pass.
bool IsSafeUnit(wchar_t c) {
  return c > L' ' && c != 0x7F && c != L'"' && c != L'\\' && !(c >= 0x80 && c < 0xA0);
}

}  // namespace

bool IsSystemBrowserAddress(std::wstring_view address) {
  if (address.size() > kMaxSystemBrowserAddress) return false;
  std::wstring_view rest;
  if (StartsWithNoCase(address, L"http://")) {
    rest = address.substr(7);
  } else if (StartsWithNoCase(address, L"https://")) {
    rest = address.substr(8);
  } else {
    return false;
  }
  // The authority must hold a host: "http:///x" or "http://?" name none.
  if (rest.empty() || rest[0] == L'/' || rest[0] == L'?' || rest[0] == L'#' || rest[0] == L'@' ||
      rest[0] == L':') {
    return false;
  }
  for (wchar_t c : address) {
    if (!IsSafeUnit(c)) return false;
  }
  return true;
}

std::wstring HandOffArguments(std::wstring_view address) {
  std::wstring args(kHandOffSwitch);
  args += L" \"";
  args += address;
  args += L"\"";
  return args;
}

std::optional<std::wstring> HandOffAddress(const std::vector<std::wstring>& args) {
  // An exact count of two is required, so a start with a further argument is not taken as a
  // hand-off.
  if (args.size() != 2 || args[0] != kHandOffSwitch || !IsSystemBrowserAddress(args[1])) {
    return std::nullopt;
  }
  return args[1];
}

}  // namespace client
