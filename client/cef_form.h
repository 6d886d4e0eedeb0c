// The login window: a small captionless browser over the start window's
// artwork. Its navigation policy decides what the portal's pages may open;
// the way into the game goes to the start window.
#pragma once

#include <string>

#include "client/load_recovery.h"
#include "kit/comp/shadow_wnd_base.h"

namespace comp {
class CefControlBase;
}
namespace ui {
class RichEdit;
}

class CefForm : public comp::ShadowWndBase {
 public:
  CefForm(std::wstring uid, std::wstring suid, std::wstring access_base);
  ~CefForm() override;

  // The start window, receiver of WM_OPEN_GAME_WINDOW; set before Create.
  void SetOwnerHandle(HWND owner) { owner_ = owner; }
  // Loads the access address again (the start window's return from the
  // game): the page it stands on may be one that leads straight back in.
  void LoadAccessAddress();
  // Whether the page is shown: its first load ended, or took too long and
  // is shown as far as it got. Until then the window stays hidden.
  bool HasLoadedPage() const { return loaded_page_; }

  std::wstring GetWindowClassName() const override;
  void InitWindow() override;
  ui::Control* CreateControl(const std::wstring& class_name) override;
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override;

 private:
  void OnLoadEnd(int http_status);
  // Registers the page's native function and shows the window at its anchor.
  void ShowPage();
  bool OnClicked(ui::EventArgs* args);

  comp::CefControlBase* cef_control_ = nullptr;
  comp::CefControlBase* cef_control_dev_ = nullptr;  // never bound here
  ui::RichEdit* edit_url_ = nullptr;                 // never bound here
  HWND owner_ = nullptr;
  bool loaded_page_ = false;
  // Failed loads and a lost renderer; its bound shows a page whose load
  // has not ended.
  client::LoadRecovery recovery_;
  std::wstring uid_;
  std::wstring suid_;
  std::wstring access_base_;
};
