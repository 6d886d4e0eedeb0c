// A stand-in libcef.dll of another engine version: it exports only the two
// version functions, with the values of CEF 3.2623.1401 (Chromium
// 49.0.2623.110), so the client must refuse it before calling anything else.
extern "C" {

__declspec(dllexport) int cef_version_info(int entry) {
  static const int values[] = {3, 1401, 49, 0, 2623, 110};
  return entry >= 0 && entry < 6 ? values[entry] : 0;
}

__declspec(dllexport) const char* cef_api_hash(int entry) {
  return entry == 0 ? "0000000000000000000000000000000000000000"
                    : "1111111111111111111111111111111111111111";
}

}  // extern "C"
