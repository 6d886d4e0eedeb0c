/*
 * Converts text with paired Win32 calls: the first measures, the second fills a string of exactly
 * that size. Empty input and a failed measurement both give an empty string, so a caller cannot
 * tell them apart.
 */
#include "client/text_conversion.h"

#include <windows.h>

namespace client {
namespace {

std::wstring MultiByteToWide(UINT code_page, DWORD flags, std::string_view text) {
  // The API treats a length of 0 as an error, so empty text leaves early.
  if (text.empty()) return std::wstring();
  int length = static_cast<int>(text.size());
  // With an explicit length the input needs no terminator, none is counted in the result, and
  // embedded NULs are kept.
  int units = MultiByteToWideChar(code_page, flags, text.data(), length, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), length, out.data(), units);
  return out;
}

}  // namespace

std::wstring Utf8ToWideStrict(std::string_view text) {
  // The flag makes one invalid sequence fail the measuring call, so the whole text comes back
  // empty rather than partly replaced.
  return MultiByteToWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
}

std::wstring AnsiToWideSystem(std::string_view bytes) { return MultiByteToWide(CP_ACP, 0, bytes); }

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  int length = static_cast<int>(text.size());
  // For CP_UTF8 both default-character arguments must be null, or the call fails.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace client
