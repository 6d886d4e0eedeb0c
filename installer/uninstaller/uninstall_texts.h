// What the uninstaller says, in the user's language: Chinese on a system
// whose interface language is Chinese, English anywhere else.
#pragma once

#include <string>
#include <vector>

namespace uninstaller {

enum class Language { kEnglish, kChinese };

enum class Text { kConfirm, kNoList, kClientRunning, kIncomplete, kLeftBehind };

// The language for a Windows language identifier (GetUserDefaultUILanguage):
// Chinese for every Chinese one, whatever the region.
Language LanguageOf(unsigned short language_id);

const wchar_t* TextOf(Text text, Language language);

// The text, then the things it is about, one a line: at most kMostNamed of
// them, each cut to a line's length, and how many more there are.
inline constexpr size_t kMostNamed = 10;
std::wstring TextNaming(Text text, Language language, const std::vector<std::wstring>& names);

}  // namespace uninstaller
