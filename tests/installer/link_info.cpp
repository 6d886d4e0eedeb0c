// Test helper: prints "target<TAB>working folder<TAB>arguments" (UTF-8) for
// each shortcut file named on the command line, or "unreadable". With
// --icons first: "icon file<TAB>index" that each link names for itself.
//   link_info [--icons] link...
#include <windows.h>

#include <shobjidl.h>

#include <string>

#include "platform/text/utf.h"
#include "platform/win/scoped.h"
#include "tests/lib/testkit/printer.h"

namespace {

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
  return platform::WideToUtf8(target) + "\t" + platform::WideToUtf8(folder) + "\t" +
         platform::WideToUtf8(args);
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
  return platform::WideToUtf8(icon) + "\t" + std::to_string(index);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  platform::ScopedCom com;
  const bool icons = argc > 1 && lstrcmpW(argv[1], L"--icons") == 0;
  for (int i = icons ? 2 : 1; i < argc; ++i) {
    testkit::PrintLine(icons ? IconOf(argv[i]) : Describe(argv[i]));
  }
  return 0;
}
