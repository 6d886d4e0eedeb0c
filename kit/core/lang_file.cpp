#include "kit/core/lang_file.h"

#include <vector>

#include "platform/text/utf.h"

namespace ui {
namespace {

constexpr size_t kMaxPiece = 4095;

bool IsTrimmed(wchar_t c) { return c <= L' ' || c == 0x7F; }

std::wstring Trim(const std::wstring& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void AddLine(const std::string& piece, LangTable* table) {
  std::wstring line = Trim(platform::Utf8ToWide(piece));
  size_t eq = line.find(L'=');
  if (eq == std::wstring::npos || line.find(L'=', eq + 1) != std::wstring::npos) return;
  std::wstring id = Trim(line.substr(0, eq));
  std::wstring text = Trim(line.substr(eq + 1));
  if (id.empty() || text.empty()) return;  // the split yields one part only
  if (id.find(L';') != std::wstring::npos) return;
  (*table)[id] = text;
}

}  // namespace

LangTable ParseLangFile(const std::string& bytes) {
  LangTable table;
  size_t i = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  // Like a fixed-size line reader: a piece ends after a newline or when it
  // holds kMaxPiece bytes.
  std::string piece;
  for (; i < bytes.size(); ++i) {
    piece.push_back(bytes[i]);
    if (bytes[i] == '\n' || piece.size() == kMaxPiece) {
      AddLine(piece, &table);
      piece.clear();
    }
  }
  if (!piece.empty()) AddLine(piece, &table);
  return table;
}

}  // namespace ui
