/*
 * Describes the engine version as six numbers and two API hashes, taken either from constants or
 * from a loaded library. The library check compares the two records and, when it refuses, prints
 * both for the user.
 */
#include "client/browser/cef/version.h"

namespace cef {

EngineVersion BuiltForVersion() {
  EngineVersion v;
  // Index 4 serves twice, as the CEF branch and as the Chromium build, so 2454 appears twice in
  // the printed text.
  v.numbers = {3, 1344, 45, 0, 2454, 101};
  v.platform_hash = "66b3cacab3812623bf9f2ecf96847f222ce8869e";
  v.universal_hash = "9d8715660726cbfa51d66c41a3adec95309552b1";
  return v;
}

EngineVersion ReadVersion(const Exports& api) {
  EngineVersion v;
  for (int i = 0; i < 6; ++i) v.numbers[i] = api.version_info(i);
  const char* platform = api.api_hash(0);
  const char* universal = api.api_hash(1);
  // A std::string must not be built from null. Both hashes are copied, so the record does not
  // point into the library.
  v.platform_hash = platform ? platform : "";
  v.universal_hash = universal ? universal : "";
  return v;
}

bool SameVersion(const EngineVersion& a, const EngineVersion& b) {
  return a.numbers == b.numbers && a.platform_hash == b.platform_hash &&
         a.universal_hash == b.universal_hash;
}

std::wstring DescribeVersion(const EngineVersion& v) {
  const auto& n = v.numbers;
  // The CEF version is major.branch.commit; the branch is Chromium's build.
  std::wstring text = std::to_wstring(n[0]) + L"." + std::to_wstring(n[4]) + L"." +
                      std::to_wstring(n[1]) + L" (Chromium " + std::to_wstring(n[2]) + L"." +
                      std::to_wstring(n[3]) + L"." + std::to_wstring(n[4]) + L"." +
                      std::to_wstring(n[5]) + L")";
  std::wstring hash;
  // Twelve characters are enough to compare by eye, here "66b3cacab381". Anything outside
  // printable ASCII becomes "?".
  for (char c : v.platform_hash.substr(0, 12)) {
    hash.push_back(c > 0x20 && c < 0x7F ? static_cast<wchar_t>(c) : L'?');  // library's text
  }
  if (!hash.empty()) text += L", API " + hash;
  return text;
}

std::wstring VersionMismatchMessage(const EngineVersion& expected, const EngineVersion& found) {
  return L"浏览器组件版本不符，请重新安装。\n需要: CEF " + DescribeVersion(expected) +
         L"\n找到: CEF " + DescribeVersion(found);
}

}  // namespace cef
