#include "client/basic_form.h"

#include <memory>

#include "client/access_address.h"
#include "client/browser_hooks.h"
#include "client/browser/browser_process/cef_manager.h"
#include "client/cef_form.h"
#include "client/cef_game_form.h"
#include "client/settings_file.h"
#include "client/session_end.h"
#include "client/window_messages.h"
#include "orvel/client_settings.h"
#include "platform/win/close_request.h"

BasicForm::BasicForm() = default;
BasicForm::~BasicForm() = default;

std::wstring BasicForm::GetWindowClassName() const { return L"Game_start"; }
std::wstring BasicForm::GetSkinFolder() { return L"cef"; }
std::wstring BasicForm::GetSkinFile() { return L"basic.xml"; }

ui::Control* BasicForm::CreateControl(const std::wstring& class_name) {
  (void)class_name;
  return nullptr;
}

void BasicForm::InitWindow() {
  SetText(L"Brisvane");
  GetRoot()->AttachBubbledEvent(
      ui::kEventClick, ToWeakCallback([this](ui::EventArgs* args) { return OnClicked(args); }));
  client::PlayerIds ids = client::ReadPlayerIds(client::SettingsFilePath());
  uid_ = ids.uid;
  suid_ = ids.suid;
  access_base_ = client::BuildAccessBase(settings::kPortalOrigin);
  if (login_.get()) return;

  auto* login = new CefForm(uid_, suid_, access_base_);
  login->SetOwnerHandle(hwnd_);
  // Created hidden: with WS_VISIBLE the system shows the window once its
  // initialisation (which hides it) returns, and the empty frame and its
  // shadow would flash up before the page has loaded.
  if (!login->Create(hwnd_, L"Game_login", WS_OVERLAPPEDWINDOW, 0,
                     comp::CefManager::GetInstance()->IsOffScreenRendering())) {
    delete login;  // the kit has reported its description
    return;
  }
  login_ = client::WeakWindow<CefForm>(login);
  if (IsWindowVisible(hwnd_)) PlaceLoginWindow(hwnd_, SWP_HIDEWINDOW | SWP_NOACTIVATE);
}

LRESULT BasicForm::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_MOVE) {
    OnMove();
  } else if (msg == client::WM_OPEN_GAME_WINDOW) {
    // Any program can post this number: only a copy the login window's
    // policy posted is taken (and freed here); anything else is ignored.
    if (std::unique_ptr<std::wstring> address = client::TakeGameAddress(hwnd_, lparam)) {
      OpenGameWindow(*address);
    }
    return 0;
  } else if (msg == client::WM_GAME_WINDOW_CLOSED) {
    OnGameWindowClosed();
    return 0;
  } else if (msg == WM_ENDSESSION) {
    client::OnEndSession(wparam);
  } else if (msg == WM_DESTROY) {
    client::DropGameAddresses(hwnd_);
  } else if (static const UINT close_request = platform::CloseRequestMessage();
             close_request != 0 && msg == close_request) {
    // The installer's or updater's request: what the close button does, no more.
    CloseAsCloseButton();
    return 0;
  }
  return ui::WindowImplBase::HandleMessage(msg, wparam, lparam);
}

void BasicForm::PlaceLoginWindow(HWND insert_after, UINT flags) {
  CefForm* login = login_.get();
  if (!login) return;
  client::PlaceAtLoginAnchor(login->GetHWND(), hwnd_, insert_after, flags);
}

void BasicForm::OnMove() {
  if (!IsWindowVisible(hwnd_)) return;
  CefForm* login = login_.get();
  if (!login) return;
  // The first show of this window moves it too; the login window keeps
  // hidden until its page has loaded and only follows until then.
  if (login->HasLoadedPage()) {
    PlaceLoginWindow(HWND_TOP, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  } else {
    PlaceLoginWindow(nullptr, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void BasicForm::OpenGameWindow(const std::wstring& address) {
  // One game window: a second address (a page that posts twice) would leave
  // the first window without its start window.
  if (playing_) return;
  auto* game = new CefGameForm(address);
  game->SetOwnerHandle(hwnd_);
  // A message box inside the creation leaves this window to the player, who
  // may close it meanwhile.
  base::WeakFlag alive = GetWeakFlag();
  if (!game->Create(nullptr, L"Game_client", WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW, 0,
                    comp::CefManager::GetInstance()->IsOffScreenRendering())) {
    // Keep the player where they were rather than hiding every window.
    delete game;
    return;
  }
  if (alive.expired()) return;
  game_ = client::WeakWindow<CefGameForm>(game);
  playing_ = true;
  if (CefForm* login = login_.get()) login->ShowWindow(false, false);
  ShowWindow(false, false);
}

void BasicForm::OnGameWindowClosed() {
  // Only the game window's own return counts: it hides itself before it
  // posts, so a post by anyone else while it is shown changes nothing.
  if (!playing_) return;
  if (CefGameForm* game = game_.get(); game && IsWindowVisible(game->GetHWND())) return;
  playing_ = false;
  if (CefForm* login = login_.get()) login->LoadAccessAddress();
  ShowWindow(true, true);
}

bool BasicForm::OnClicked(ui::EventArgs* args) {
  if (args->sender && args->sender->GetName() == L"btn_close") CloseAsCloseButton();
  return true;
}

void BasicForm::CloseAsCloseButton() {
  if (CefForm* login = login_.get()) {
    SetWindowPos(login->GetHWND(), hwnd_, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE);
    login->Close(1);
  }
  Close(1);
}

LRESULT BasicForm::OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)msg, (void)wparam, (void)lparam;
  // Quit once the login window's browser has closed: shutting the engine
  // down while a browser is still closing crashes it.
  comp::CefManager::GetInstance()->PostQuitMessage(0);
  handled = false;
  return 0;
}
