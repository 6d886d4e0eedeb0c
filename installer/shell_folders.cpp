#include "installer/shell_folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace installer {
namespace {

// The known folder standing for each CSIDL the programs use.
const KNOWNFOLDERID* KnownFolderOf(int csidl) {
  switch (csidl) {
    case CSIDL_APPDATA:
      return &FOLDERID_RoamingAppData;
    case CSIDL_LOCAL_APPDATA:
      return &FOLDERID_LocalAppData;
    case CSIDL_PROGRAMS:
      return &FOLDERID_Programs;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return &FOLDERID_Desktop;
    default:
      return nullptr;
  }
}

}  // namespace

std::wstring GetShellFolder(int csidl) {
  const KNOWNFOLDERID* id = KnownFolderOf(csidl);
  PWSTR path = nullptr;
  // Not created when missing: a folder the shell cannot make is unresolved.
  if (!id || FAILED(SHGetKnownFolderPath(*id, KF_FLAG_DONT_VERIFY, nullptr, &path)) || !path) {
    CoTaskMemFree(path);
    return L"";
  }
  std::wstring folder = path;
  CoTaskMemFree(path);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  // A relative or device answer would put files at the current drive's root.
  return IsAbsoluteFolder(folder) ? folder : std::wstring();
}

}  // namespace installer
