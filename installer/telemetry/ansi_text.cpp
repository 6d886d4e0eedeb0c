/*
 * Converts in two calls: the first measures, the second fills a string of exactly that size. Empty
 * input and a failed measurement both give an empty string.
 */
#include "installer/telemetry/ansi_text.h"

#include <windows.h>

#include <cstring>

namespace telemetry {
namespace {

std::wstring ToWide(UINT code_page, const char* bytes, int length) {
  // MultiByteToWideChar fails on a length of 0 and takes -1 as zero-terminated, so only positive
  // lengths go on.
  if (length <= 0) return std::wstring();
  const int units = MultiByteToWideChar(code_page, 0, bytes, length, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring text(units, L'\0');
  MultiByteToWideChar(code_page, 0, bytes, length, &text[0], units);
  return text;
}

}  // namespace

std::string ToAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
  return bytes;
}

// text must not be null, as strlen reads it first.
std::wstring FromAnsi(const char* text) {
  return ToWide(CP_ACP, text, static_cast<int>(std::strlen(text)));
}

std::wstring FromUtf8(const std::string& bytes) {
  return ToWide(CP_UTF8, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace telemetry
