// UTF-8 to wide text (UTF-16 on Windows, UTF-32 elsewhere). Invalid
// sequences become U+FFFD. Portable.
#pragma once

#include <string>

namespace ui {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

}  // namespace ui
