// The start window: the game's artwork with minimise and close buttons. It
// owns the flow between the login window and the game window.
#pragma once

#include <string>

#include "client/weak_window.h"
#include "kit/ui/window_impl_base.h"

class CefForm;
class CefGameForm;

class BasicForm : public ui::WindowImplBase {
 public:
  BasicForm();
  ~BasicForm() override;

  std::wstring GetWindowClassName() const override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override;
  ui::Control* CreateControl(const std::wstring& class_name) override;
  void InitWindow() override;
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  bool OnClicked(ui::EventArgs* args);
  // The login window, then this one; the engine shuts down once both have.
  void CloseAsCloseButton();
  void OnMove();
  void OpenGameWindow(const std::wstring& address);
  void OnGameWindowClosed();
  // Places the login window at its anchor over this window.
  void PlaceLoginWindow(HWND insert_after, UINT flags);

  client::WeakWindow<CefForm> login_;
  client::WeakWindow<CefGameForm> game_;
  bool playing_ = false;  // a game window was opened and has not returned
  std::wstring uid_;
  std::wstring suid_;
  std::wstring access_base_;
};
