// The login window: a small captionless browser over the start window's
// artwork. Its navigation policy decides what the portal's pages may open;
// the way into the game goes to the start window.
#pragma once

#include <string>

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
  // Reloads the current page (the start window's return from the game).
  void Reload();
  // Whether a page load has ended; until then the window stays hidden.
  bool HasLoadedPage() const { return loaded_page_; }

  std::wstring GetWindowClassName() const override;
  void InitWindow() override;
  ui::Control* CreateControl(const std::wstring& class_name) override;
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override;

 private:
  void OnLoadEnd(int http_status);
  bool OnClicked(ui::EventArgs* args);

  comp::CefControlBase* cef_control_ = nullptr;
  comp::CefControlBase* cef_control_dev_ = nullptr;  // never bound here
  ui::RichEdit* edit_url_ = nullptr;                 // never bound here
  HWND owner_ = nullptr;
  bool loaded_page_ = false;
  std::wstring uid_;
  std::wstring suid_;
  std::wstring access_base_;
};
