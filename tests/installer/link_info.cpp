// Test helper: prints "target<TAB>working folder<TAB>arguments" (UTF-8) for
// each shortcut file named on the command line, or "unreadable". With
// --icons first: "icon file<TAB>index" that each link names for itself.
//   link_info [--icons] link...
#include <windows.h>

#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "platform/win/scoped.h"

namespace {

std::string Utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

std::string Describe(const wchar_t* link_path) {
  platform::ComPtr<IShellLinkW> link;
  platform::ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.receive_void())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void())) ||
      FAILED(file->Load(link_path, STGM_READ))) {
    return "unreadable";
  }
  wchar_t target[MAX_PATH * 2] = {}, folder[MAX_PATH * 2] = {}, args[MAX_PATH * 2] = {};
  link->GetPath(target, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
  link->GetWorkingDirectory(folder, MAX_PATH * 2);
  link->GetArguments(args, MAX_PATH * 2);
  return Utf8(target) + "\t" + Utf8(folder) + "\t" + Utf8(args);
}

// The link's own icon location; empty when it names none, and the shell
// then shows its target's first icon (Windows; Wine shows a generic one).
std::string IconOf(const wchar_t* link_path) {
  platform::ComPtr<IShellLinkW> link;
  platform::ComPtr<IPersistFile> file;
  wchar_t icon[MAX_PATH * 2] = {};
  int index = 0;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.receive_void())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void())) ||
      FAILED(file->Load(link_path, STGM_READ)) ||
      FAILED(link->GetIconLocation(icon, MAX_PATH * 2, &index))) {
    return "unreadable";
  }
  return Utf8(icon) + "\t" + std::to_string(index);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  platform::ScopedCom com;
  const bool icons = argc > 1 && lstrcmpW(argv[1], L"--icons") == 0;
  for (int i = icons ? 2 : 1; i < argc; ++i) {
    std::printf("%s\n", (icons ? IconOf(argv[i]) : Describe(argv[i])).c_str());
  }
  return 0;
}
