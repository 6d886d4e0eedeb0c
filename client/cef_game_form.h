// The game window: a resizable captionless browser with a title bar of its
// own, opened maximised with the address the login page navigated to.
#pragma once

#include <optional>
#include <string>

#include "client/load_recovery.h"
#include "kit/comp/shadow_wnd_base.h"

namespace comp {
class CefControlBase;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

class CefGameForm : public comp::ShadowWndBase {
 public:
  explicit CefGameForm(std::wstring game_address);
  ~CefGameForm() override;

  // The start window, told when the player leaves the game.
  void SetOwnerHandle(HWND owner) { owner_ = owner; }

  std::wstring GetWindowClassName() const override;
  void InitWindow() override;
  ui::Control* CreateControl(const std::wstring& class_name) override;
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  bool OnClicked(ui::EventArgs* args);
  void SetTitle();
  void OnSize(WPARAM size_type);
  // What WM_ACTIVATE says is anyone's to post or send: the game follows
  // whether this window really is the active one.
  void OnActivateMessage(bool claims_active);
  bool IsActiveNow() const;
  void FollowActivation(bool refocus);
  // Keeps the title label within the room the title bar's buttons leave.
  void FitTitle();
  void SetEdgeSize(int pixels);
  // Hides the window (closing it when asked) and hands the player back to
  // the start window; once per window.
  void ReturnToStart(bool request_close);

  comp::CefControlBase* cef_control_ = nullptr;
  std::wstring game_address_;
  HWND owner_ = nullptr;
  ui::Label* label_title_ = nullptr;
  ui::Control* size_left_ = nullptr;
  ui::Control* size_right_ = nullptr;
  ui::Control* size_bottom_ = nullptr;
  ui::Button* max_button_ = nullptr;
  ui::Button* restore_button_ = nullptr;
  bool returned_to_start_ = false;
  std::optional<bool> active_;  // what the browser was last told
  client::LoadRecovery recovery_;
};
