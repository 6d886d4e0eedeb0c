// The language file: UTF-8 (with or without BOM) lines "ID=text"; lines whose
// identifier contains ";" are comments. Portable.
#pragma once

#include <map>
#include <string>

namespace ui {

using LangTable = std::map<std::wstring, std::wstring>;

// Lines are read in pieces of at most 4,095 bytes (a longer line is taken
// as several lines). Later entries replace earlier ones.
LangTable ParseLangFile(const std::string& bytes);

}  // namespace ui
