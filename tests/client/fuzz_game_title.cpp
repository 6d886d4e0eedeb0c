// Fuzzes the title decoder with arbitrary UTF-16 game addresses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/game_title.h"

namespace {

std::wstring Latin1ToWide(std::string_view bytes) {
  std::wstring out;
  for (char b : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring address;
  for (size_t i = 0; i + 1 < size; i += 2) {
    address.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  }
  std::optional<std::wstring> title = client::GameTitleFromAddress(address, Latin1ToWide);
  size_t bar = address.find(L'|');
  if (title.has_value() != (bar != std::wstring::npos)) __builtin_trap();
  if (!title) return 0;
  // Without "%" and beyond Latin-1 nothing is decoded: the parts come out as
  // they stand but for their NULs, joined by "-".
  bool plain = address.find(L'%') == std::wstring::npos;
  for (wchar_t c : address) plain = plain && static_cast<unsigned>(c) < 0x100;
  if (plain) {
    std::wstring rest = address.substr(bar + 1);
    rest.erase(std::remove(rest.begin(), rest.end(), L'\0'), rest.end());
    size_t next = rest.find(L'|');
    std::wstring expected = next == std::wstring::npos
                                ? rest + L"-" + rest
                                : rest.substr(0, next) + L"-" + rest.substr(next + 1);
    if (*title != expected) __builtin_trap();
  }
  if (title->size() > 2 * address.size()) __builtin_trap();
  return 0;
}
