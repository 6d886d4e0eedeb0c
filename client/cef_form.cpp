#include "client/cef_form.h"

#include "client/access_address.h"
#include "client/browser/browser_process/cef_control_base.h"
#include "client/browser/browser_process/cef_manager.h"
#include "client/browser/cef/string.h"
#include "client/browser_hooks.h"
#include "client/navigation_policy.h"
#include "client/page_messages.h"
#include "client/window_messages.h"
#include "kit/base/message_guard.h"
#include "kit/base/thread_check.h"
#include "kit/ui/rich_edit.h"

CefForm::CefForm(std::wstring uid, std::wstring suid, std::wstring access_base)
    : uid_(std::move(uid)), suid_(std::move(suid)), access_base_(std::move(access_base)) {}

CefForm::~CefForm() = default;

std::wstring CefForm::GetWindowClassName() const { return L"Game_login"; }
std::wstring CefForm::GetSkinFolder() { return L"cef"; }
std::wstring CefForm::GetSkinFile() { return L"cef.xml"; }

ui::Control* CefForm::CreateControl(const std::wstring& class_name) {
  return client::CreateBrowserControl(class_name);
}

void CefForm::InitWindow() {
  ShowWindow(false, false);
  GetRoot()->AttachBubbledEvent(
      ui::kEventClick, ToWeakCallback([this](ui::EventArgs* args) { return OnClicked(args); }));
  cef_control_ = dynamic_cast<comp::CefControlBase*>(FindControl(L"cef_control"));
  if (!cef_control_) return;

  client::LimitEngineMenu(cef_control_);
  cef_control_->SetLoadEndCallback(ToWeakCallback([this](int status) { OnLoadEnd(status); }));
  // The policy runs on an engine thread: it reads only values fixed before
  // the browser exists, never the window object.
  const HWND owner = owner_;
  cef_control_->SetBeforeNavigateCallback(
      ToWeakCallback([owner](comp::BrowserRef, comp::FrameRef, cef::Ref<cef_request_t> request,
                             bool /*is_redirect*/) {
        if (!request) return false;
        const std::wstring address = cef::TakeWide(request->get_url(request.get()));
        switch (client::DecideLoginNavigation(address, client::BuildPublisherOrigins())) {
          case client::NavigationDecision::kOpenGame:
            // Cancelled whether or not the post succeeds.
            (void)client::PostOpenGameWindow(owner, address);
            return true;
          case client::NavigationDecision::kCancel:
            return true;
          case client::NavigationDecision::kAllow:
            break;
        }
        return false;
      }));
  cef_control_->SetPopupCallback(ToWeakCallback([](const std::wstring& target) {
    client::OpenInSystemBrowser(target);
    return true;  // loaded here too, where the policy applies to it
  }));
  // A page whose sub-resource never arrives never ends its load; it is
  // shown once the bound has passed anyway.
  recovery_.Attach(cef_control_, hwnd_, ToWeakCallback([this] {
                     if (!loaded_page_) ShowPage();
                   }));
  LoadAccessAddress();
}

void CefForm::LoadAccessAddress() {
  recovery_.LoadOwnAddress(client::BuildAccessAddress(access_base_, uid_, suid_));
}

void CefForm::OnLoadEnd(int http_status) {
  (void)http_status;
  ShowPage();
}

void CefForm::ShowPage() {
  loaded_page_ = true;
  client::RegisterShowMessageBox(cef_control_, *this, hwnd_);
  // The engine's windows inside this one run on its own thread: what is
  // posted to them while this window is hidden during play is guarded there.
  base::GuardThreadsInside(hwnd_);
  // Never over the game: while the start window is hidden, its return shows
  // this window.
  if (owner_ && !IsWindowVisible(owner_)) return;
  ShowWindow(true, true);
  // At its anchor over the start window's artwork, on top of it.
  if (owner_) client::PlaceAtLoginAnchor(hwnd_, owner_, HWND_TOP, SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CefForm::OnClicked(ui::EventArgs* args) {
  if (!cef_control_ || !args->sender) return true;
  const std::wstring& name = args->sender->GetName();
  if (name == L"btn_dev_tool") {
    if (cef_control_->IsDevToolsWindowOpen()) {
      cef_control_->CloseDevToolsWindow();
    } else {
      cef_control_->OpenDevToolsWindow(cef_control_dev_);
    }
  } else if (name == L"btn_back") {
    cef_control_->GoBack();
  } else if (name == L"btn_forward") {
    cef_control_->GoForward();
  } else if (name == L"btn_navigate") {
    if (edit_url_ && !edit_url_->GetText().empty()) {
      cef_control_->LoadURL(cef::String::FromWide(edit_url_->GetText()));
      cef_control_->SetFocus();
    }
  } else if (name == L"btn_refresh") {
    cef_control_->Refresh();
  }
  return true;
}

LRESULT CefForm::OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)msg, (void)wparam, (void)lparam;
  if (cef_control_) cef_control_->SetVisible(false);
  comp::CefManager::GetInstance()->PostQuitMessage(0);
  handled = false;
  return 0;
}
