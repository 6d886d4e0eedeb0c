// What the uninstaller says, in the user's language: Chinese on a system
// whose interface language is Chinese, English anywhere else.
#pragma once

namespace uninstaller {

enum class Language { kEnglish, kChinese };

enum class Text { kConfirm, kNoList, kClientRunning, kIncomplete };

// The language for a Windows language identifier (GetUserDefaultUILanguage):
// Chinese for every Chinese one, whatever the region.
Language LanguageOf(unsigned short language_id);

const wchar_t* TextOf(Text text, Language language);

}  // namespace uninstaller
