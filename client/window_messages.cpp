#include "client/window_messages.h"

#include <cstdint>

#include "client/posted_strings.h"

namespace client {
namespace {

PostedStrings& GameAddresses() {
  static PostedStrings* posts = new PostedStrings();  // engine threads post until the end
  return *posts;
}

}  // namespace

bool PostOpenGameWindow(HWND start_window, const std::wstring& address) {
  // A null window would make this a thread message nobody receives.
  if (!start_window || !IsWindow(start_window)) return false;
  const std::wstring* copy = GameAddresses().Add(start_window, address);
  const auto payload = reinterpret_cast<LPARAM>(copy);
  if (!PostMessageW(start_window, WM_OPEN_GAME_WINDOW, 0, payload)) {
    (void)TakeGameAddress(start_window, payload);
    return false;
  }
  return true;
}

std::unique_ptr<std::wstring> TakeGameAddress(HWND start_window, LPARAM lparam) {
  return GameAddresses().Take(start_window, static_cast<std::uintptr_t>(lparam));
}

void DropGameAddresses(HWND start_window) { GameAddresses().Drop(start_window); }

void PlaceAtLoginAnchor(HWND login, HWND start, HWND insert_after, UINT flags) {
  RECT start_rect, login_rect;
  GetWindowRect(start, &start_rect);
  GetWindowRect(login, &login_rect);
  SetWindowPos(login, insert_after, start_rect.left + kLoginAnchorX, start_rect.top + kLoginAnchorY,
               login_rect.right - login_rect.left, login_rect.bottom - login_rect.top, flags);
}

}  // namespace client
