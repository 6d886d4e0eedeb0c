#include "installer/uninstaller/uninstall_texts.h"

namespace uninstaller {
namespace {

constexpr unsigned short kPrimaryChinese = 0x04;  // LANG_CHINESE

struct Texts {
  const wchar_t* english;
  const wchar_t* chinese;
};

constexpr Texts kTexts[] = {
    // kConfirm
    {L"Remove Brisvane?", L"\u786e\u5b9a\u8981\u5378\u8f7d Brisvane \u5417\uff1f"},
    // kNoList
    {L"Brisvane cannot be removed: its list of installed files is missing.",
     L"\u65e0\u6cd5\u5378\u8f7d Brisvane\uff1a\u7f3a\u5c11\u5b83\u7684\u5df2\u5b89\u88c5"
     L"\u6587\u4ef6\u5217\u8868\u3002"},
    // kClientRunning
    {L"Brisvane is running. Close it, then remove it again.",
     L"Brisvane \u6b63\u5728\u8fd0\u884c\u3002\u8bf7\u5148\u5173\u95ed\u5b83\uff0c"
     L"\u7136\u540e\u518d\u5378\u8f7d\u3002"},
    // kIncomplete
    {L"Brisvane could not be removed completely: some of its files are in use, or its list "
     L"names things that are not its own. Close Brisvane and the programs using its files, "
     L"then remove it again.",
     L"Brisvane \u672a\u80fd\u5b8c\u5168\u5378\u8f7d\uff1a\u5b83\u7684\u4e00\u4e9b\u6587"
     L"\u4ef6\u6b63\u5728\u4f7f\u7528\uff0c\u6216\u5176\u5217\u8868\u4e2d\u6709\u4e0d"
     L"\u5c5e\u4e8e\u5b83\u7684\u9879\u76ee\u3002\u8bf7\u5173\u95ed Brisvane \u53ca"
     L"\u4f7f\u7528\u5176\u6587\u4ef6\u7684\u7a0b\u5e8f\uff0c\u7136\u540e\u518d\u5378"
     L"\u8f7d\u3002"},
    // kLeftBehind
    {L"Brisvane has been removed. What follows was changed after it was installed and is not "
     L"its own any more, so it was left as it is; remove it yourself if you no longer need it.",
     L"Brisvane "
     L"\u5df2\u5378\u8f7d\u3002\u4ee5\u4e0b\u9879\u76ee\u5728\u5b89\u88c5\u540e\u88ab\u66f4\u6539"
     L"\uff0c\u5df2\u4e0d\u518d\u662f\u5b83\u7684\u6587\u4ef6\uff0c\u56e0\u6b64\u4fdd\u6301\u539f"
     L"\u6837\uff1b\u5982\u4e0d\u518d\u9700\u8981\uff0c\u8bf7\u81ea\u884c\u5220\u9664\u3002"},
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == static_cast<int>(Text::kLeftBehind) + 1,
              "one entry per text, in the order of Text");

constexpr Texts kStillThere = {L"Still there:", L"\u4ecd\u7136\u5b58\u5728\uff1a"};
constexpr Texts kMore = {L"and {n} more.", L"\u4ee5\u53ca\u53e6\u5916 {n} \u9879\u3002"};

// A name as one line of reasonable length: a list can hold any text.
std::wstring AsLine(const std::wstring& name) {
  constexpr size_t kLongest = 260;
  std::wstring line = name.substr(0, kLongest);
  for (wchar_t& c : line) {
    if (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029) c = L'?';
  }
  if (name.size() > kLongest) line += L"\u2026";
  return line;
}

const wchar_t* In(const Texts& texts, Language language) {
  return language == Language::kChinese ? texts.chinese : texts.english;
}

}  // namespace

Language LanguageOf(unsigned short language_id) {
  return (language_id & 0x3ff) == kPrimaryChinese ? Language::kChinese : Language::kEnglish;
}

const wchar_t* TextOf(Text text, Language language) {
  return In(kTexts[static_cast<int>(text)], language);
}

std::wstring TextNaming(Text text, Language language, const std::vector<std::wstring>& names) {
  std::wstring message = TextOf(text, language);
  if (names.empty()) return message;
  message += L"\n\n";
  message += In(kStillThere, language);
  for (size_t i = 0; i < names.size() && i < kMostNamed; ++i) message += L"\n" + AsLine(names[i]);
  if (names.size() > kMostNamed) {
    std::wstring more = In(kMore, language);
    more.replace(more.find(L"{n}"), 3, std::to_wstring(names.size() - kMostNamed));
    message += L"\n" + more;
  }
  return message;
}

}  // namespace uninstaller
