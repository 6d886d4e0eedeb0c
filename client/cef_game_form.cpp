#include "client/cef_game_form.h"

#include "client/browser/browser_process/cef_control_base.h"
#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/cef/string.h"
#include "client/browser_hooks.h"
#include "client/game_title.h"
#include "client/navigation_policy.h"
#include "client/page_messages.h"
#include "client/window_messages.h"
#include "kit/base/message_guard.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "kit/ui/box.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "platform/win/code_page.h"

CefGameForm::CefGameForm(std::wstring game_address) : game_address_(std::move(game_address)) {}

CefGameForm::~CefGameForm() = default;

std::wstring CefGameForm::GetWindowClassName() const { return L"Game_client"; }
std::wstring CefGameForm::GetSkinFolder() { return L"cef"; }
std::wstring CefGameForm::GetSkinFile() { return L"game.xml"; }

ui::Control* CefGameForm::CreateControl(const std::wstring& class_name) {
  return client::CreateBrowserControl(class_name);
}

void CefGameForm::InitWindow() {
  GetRoot()->AttachBubbledEvent(
      ui::kEventClick, ToWeakCallback([this](ui::EventArgs* args) { return OnClicked(args); }));
  cef_control_ = dynamic_cast<comp::CefControlBase*>(FindControl(L"cef_control"));
  label_title_ = dynamic_cast<ui::Label*>(FindControl(L"label_title"));
  if (cef_control_) {
    client::LimitEngineMenu(cef_control_);
    cef_control_->SetLoadEndCallback(ToWeakCallback([this](int /*http_status*/) {
      client::RegisterShowMessageBox(cef_control_, *this, hwnd_);
      // The engine's windows inside this one run on its own thread.
      base::GuardThreadsInside(hwnd_);
    }));
    // Top-level pages stay on the publisher's origins; other sites open in
    // the system browser. Its popups replace the page here and meet the same
    // rule. Engine thread: reads only the build's origins.
    cef_control_->SetBeforeNavigateCallback([](comp::BrowserRef, comp::FrameRef frame,
                                               cef::Ref<cef_request_t> request, bool) {
      if (!request) return true;
      const bool main_frame = !frame || frame->is_main(frame.get());
      const std::wstring address = cef::TakeWide(request->get_url(request.get()));
      switch (client::DecideGameNavigation(address, main_frame, client::BuildPublisherOrigins())) {
        case client::GameNavigation::kAllow:
          return false;
        case client::GameNavigation::kSystemBrowser:
          client::OpenInSystemBrowser(address);
          return true;
        case client::GameNavigation::kCancel:
          break;
      }
      return true;
    });
    cef_control_->SetPopupCallback([](const std::wstring&) { return true; });
    recovery_.Attach(cef_control_, hwnd_, nullptr);
    recovery_.LoadOwnAddress(game_address_);
  }
  CenterWindow();
  max_button_ = dynamic_cast<ui::Button*>(FindControl(L"maxbtn"));
  restore_button_ = dynamic_cast<ui::Button*>(FindControl(L"restorebtn"));
  if (max_button_ && restore_button_) {
    max_button_->SetVisible(false);
    restore_button_->SetVisible(true);
  }
  size_left_ = FindControl(L"size_left");
  size_right_ = FindControl(L"size_right");
  size_bottom_ = FindControl(L"size_bottom");
  SetTitle();
}

void CefGameForm::SetTitle() {
  std::optional<std::wstring> title =
      client::GameTitleFromAddress(game_address_, platform::AnsiToWide);
  if (!title) {
    SetText(client::kDefaultGameTitle);
    return;
  }
  FitTitle();
  if (label_title_) label_title_->SetText(*title);
  SetText(*title);
}

LRESULT CefGameForm::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_SIZE) {
    OnSize(wparam);
  } else if (msg == WM_ACTIVATE && cef_control_) {
    // The system's own handling focuses the frame: the page's focus is
    // given after it.
    const LRESULT result = comp::ShadowWndBase::HandleMessage(msg, wparam, lparam);
    OnActivateMessage(LOWORD(wparam) != WA_INACTIVE);
    return result;
  }
  return comp::ShadowWndBase::HandleMessage(msg, wparam, lparam);
}

void CefGameForm::OnActivateMessage(bool claims_active) {
  // The system makes a window the active one before it tells it so; while it
  // tells the window that it is no longer active, the window still is: that
  // change is read once it is over.
  if (claims_active && IsActiveNow()) {
    FollowActivation(true);
    return;
  }
  base::ThreadManager::PostTask(base::kUiThread,
                                ToWeakCallback([this] { FollowActivation(false); }));
}

bool CefGameForm::IsActiveNow() const {
  // Active in its thread, and no other program's window in front. (Wine
  // leaves no foreground window at all for a while after another program's
  // window has gone, though it makes this one active again.)
  const HWND foreground = GetForegroundWindow();
  return GetActiveWindow() == hwnd_ && (foreground == hwnd_ || !foreground);
}

void CefGameForm::FollowActivation(bool refocus) {
  if (!cef_control_ || !hwnd_) return;
  const bool active = IsActiveNow();
  const bool changed = active_ != active;
  active_ = active;
  if (changed) cef_control_->SetAudioMuted(!active);
  if (!active) {
    if (changed) cef_control_->CancelFocusRequest();
    return;
  }
  if (!changed && !refocus) return;
  cef_control_->SetFocus();
  // The kit keeps no track of the engine's focus across activations; the
  // engine is told on every one.
  cef_control_->FocusBrowser();
}

void CefGameForm::OnSize(WPARAM size_type) {
  const bool maximized = size_type == SIZE_MAXIMIZED;
  if (max_button_ && restore_button_) {
    max_button_->SetVisible(!maximized);
    restore_button_->SetVisible(maximized);
  }
  SetEdgeSize(maximized ? 1 : 2);
  FitTitle();
}

void CefGameForm::FitTitle() {
  if (!label_title_ || !label_title_->GetParent()) return;
  ui::Box* bar = label_title_->GetParent();
  RECT client{};
  GetClientRect(hwnd_, &client);
  // What the bar's other parts take; a stretching filler takes nothing.
  int taken = 0;
  for (int i = 0; i < bar->GetCount(); ++i) {
    ui::Control* item = bar->GetItemAt(i);
    if (!item || !item->IsVisible()) continue;
    const ui::UiRect margin = item->GetMargin();
    taken += margin.left + margin.right;
    if (item == label_title_) continue;
    const int width = item->GetFixedWidth();
    if (width >= 0) {
      taken += width;
    } else if (width == ui::kLengthAuto) {
      taken += item->EstimateSize(ui::UiSize{client.right, client.bottom}).cx;
    }
  }
  // A long title is cut, never the buttons after it.
  const int room = client.right - client.left - taken;
  // Set before a re-layout: the size change's own, or the new text's.
  label_title_->SetMaxWidth(room > 0 ? room : 0);
}

void CefGameForm::SetEdgeSize(int pixels) {
  // The description holds all three edges or none.
  if (!size_left_ || !size_right_ || !size_bottom_) return;
  if (size_left_->GetFixedWidth() != pixels) size_left_->SetFixedWidth(pixels);
  if (size_right_->GetFixedWidth() != pixels) size_right_->SetFixedWidth(pixels);
  if (size_bottom_->GetFixedHeight() != pixels) size_bottom_->SetFixedHeight(pixels);
}

bool CefGameForm::OnClicked(ui::EventArgs* args) {
  if (args->sender && args->sender->GetName() == L"btn_close") {
    ReturnToStart(true);
  }
  return true;
}

void CefGameForm::ReturnToStart(bool request_close) {
  if (returned_to_start_) return;
  returned_to_start_ = true;
  ShowWindow(false, false);
  if (request_close) Close(1);
  // Posted after the close request, so the start window reappears once this
  // window is on its way out.
  PostMessageW(owner_, client::WM_GAME_WINDOW_CLOSED, 0, 0);
  PostMessageW(owner_, WM_MOVE, 0, 0);
}

LRESULT CefGameForm::OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)msg, (void)wparam, (void)lparam;
  // A close by the system (Alt+F4, taskbar) returns to the start window as
  // the close button does; otherwise no window would be left on screen.
  ReturnToStart(false);
  comp::CefManager::GetInstance()->PostQuitMessage(0);
  handled = false;
  return 0;
}
