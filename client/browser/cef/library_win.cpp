#include <windows.h>

#include "client/browser/cef/library.h"

namespace cef {
namespace {

LoadOutcome Load(const std::wstring& cef_folder) {
  const std::wstring path = cef_folder + L"\\libcef.dll";
  // The altered search path lets the library find its own neighbours
  // (libEGL.dll, d3dcompiler) in its folder.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    LoadOutcome outcome;
    outcome.status = LoadStatus::kLibraryMissing;
    outcome.message = L"无法加载浏览器组件，请重新安装。\n" + path;
    return outcome;
  }
  Exports& api = Api();
  // Through void(*)() so the cast between function types is explicit.
#define ORVEL_CEF_RESOLVE(name, ret, params)  \
  api.name = reinterpret_cast<ret(*) params>( \
      reinterpret_cast<void (*)()>(GetProcAddress(module, "cef_" #name)));
  ORVEL_CEF_EXPORTS(ORVEL_CEF_RESOLVE)
#undef ORVEL_CEF_RESOLVE
  LoadOutcome outcome = CheckExports(api);
  // A library we refuse is unloaded again; a loaded one stays for the process.
  if (outcome.status != LoadStatus::kLoaded) FreeLibrary(module);
  return outcome;
}

}  // namespace

LoadOutcome LoadEngineLibrary(const std::wstring& cef_folder) {
  static const LoadOutcome outcome = Load(cef_folder);
  return outcome;
}

}  // namespace cef
