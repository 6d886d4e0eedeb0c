/*
 * Pins and unpins by running a shell verb on the link through StartRegularFile, so a missing link
 * gives SE_ERR_FNF without reaching the shell.
 */
#include <windows.h>

#include "installer/program_start.h"
#include "installer/taskbar_pin.h"

namespace installer {
namespace {

intptr_t IssueVerb(const wchar_t* verb, const std::wstring& link_path) {
  return StartRegularFile(verb, link_path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

intptr_t IssueTaskbarPin(const std::wstring& link_path) {
  return IssueVerb(L"taskbarpin", link_path);
}

intptr_t IssueTaskbarUnpin(const std::wstring& link_path) {
  return IssueVerb(L"taskbarunpin", link_path);
}

}  // namespace installer
