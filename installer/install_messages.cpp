/*
 * Builds the Chinese text for a run that did not finish; the two flags add their sentences
 * independently.
 */
#include "installer/install_messages.h"

namespace installer {

std::wstring RunFailedMessage(bool unchanged, bool client_running, const std::wstring& log_path) {
  std::wstring text = L"Brisvane \u672A\u80FD\u5B89\u88C5\u5B8C\u6210";
  text +=
      unchanged ? L"\uFF0C\u539F\u6709\u7684\u5B89\u88C5\u4FDD\u6301\u4E0D\u53D8\u3002" : L"\u3002";
  if (client_running) {
    text +=
        L"\n\nBrisvane \u6B63\u5728\u8FD0\u884C\uFF0C\u8BF7\u5173\u95ED\u6E38\u620F\u540E"
        L"\u91CD\u65B0\u8FD0\u884C\u5B89\u88C5\u7A0B\u5E8F\u3002";
  }
  // An empty path means there is no log file, so the pointer to it is left out.
  if (!log_path.empty()) {
    text += L"\n\n\u8BE6\u60C5\u8BF7\u89C1\u5B89\u88C5\u65E5\u5FD7\uFF1A\n" + log_path;
  }
  return text;
}

}  // namespace installer
