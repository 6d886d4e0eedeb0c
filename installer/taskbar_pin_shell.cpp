#include <windows.h>

#include <shellapi.h>

#include "installer/taskbar_pin.h"

namespace installer {
namespace {

intptr_t IssueVerb(const wchar_t* verb, const std::wstring& link_path) {
  HINSTANCE result =
      ShellExecuteW(nullptr, verb, link_path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result);
}

}  // namespace

intptr_t IssueTaskbarPin(const std::wstring& link_path) {
  return IssueVerb(L"taskbarpin", link_path);
}

intptr_t IssueTaskbarUnpin(const std::wstring& link_path) {
  return IssueVerb(L"taskbarunpin", link_path);
}

}  // namespace installer
