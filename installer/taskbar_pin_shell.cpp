#include <windows.h>

#include <shellapi.h>

#include "installer/taskbar_pin.h"

namespace installer {

intptr_t IssueTaskbarPin(const std::wstring& link_path) {
  HINSTANCE result =
      ShellExecuteW(nullptr, L"taskbarpin", link_path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result);
}

}  // namespace installer
