// The test prefix must look like a Windows desktop to the programs: the font
// families pages and the kit ask for, and an audio endpoint.
#include <windows.h>
#include <mmdeviceapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Called once for each matching font. The first call already answers the question, so it sets the
// caller's flag and returns 0 to stop the enumeration.
int CALLBACK OnFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool HasFamily(const wchar_t* family) {
  HDC dc = GetDC(nullptr);
  LOGFONTW query{};
  // With DEFAULT_CHARSET the family is looked up in every character set, so a font is not missed
  // for lacking one particular set.
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, family, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &query, OnFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

TEST(TestPrefix, HasTheWindowsFontFamilies) {
  for (const wchar_t* family : {L"Arial", L"Times New Roman", L"Courier New",
                                L"Microsoft Sans Serif", L"Segoe UI", L"微软雅黑"}) {
    EXPECT_TRUE(HasFamily(family)) << "missing font family index " << family[0];
  }
}

TEST(TestPrefix, HasADefaultAudioEndpoint) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  IMMDeviceEnumerator* devices = nullptr;
  // Fatal, because the pointer is used next; the endpoint check below is not, so the releases
  // still run before CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(
      CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&devices))));
  IMMDevice* endpoint = nullptr;
  EXPECT_TRUE(SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint)));
  if (endpoint) endpoint->Release();
  devices->Release();
  CoUninitialize();
}

}  // namespace
