// The base of described windows: on creation it loads the window's
// description file (skin folder + skin file under the theme), builds the
// controls, calls InitWindow(), and gives "closebtn", "minbtn", "maxbtn" and
// "restorebtn" their built-in clicks. Once Create has returned its handle,
// the object deletes itself after its system window is destroyed.
#pragma once

#include <string>

#include "kit/ui/window.h"

namespace ui {

class WindowImplBase : public Window, public IUIMessageFilter {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  // Description folder ("cef") and file ("basic.xml") under the theme.
  virtual std::wstring GetSkinFolder() = 0;
  virtual std::wstring GetSkinFile() = 0;
  // Controls the kit does not know ("CefControl"); nullptr for none.
  virtual Control* CreateControl(const std::wstring& class_name);
  // After the controls are built, inside creation.
  virtual void InitWindow() {}
  // WM_CLOSE; leave `handled` false to let the window be destroyed.
  virtual LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled);

  // True once the description was loaded and creation succeeded.
  bool IsCreated() const { return created_; }

  LRESULT MessageHandler(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Deletes the object, unless Create has not returned yet: then the creator
  // gets null and keeps the object (its handle is null and every operation
  // does nothing).
  void OnFinalMessage(HWND hwnd) override;
  // The window a failure message is modal to; the default is this window's
  // owner.
  virtual HWND GetMessageOwner() const;

 private:
  bool LoadDescription();
  bool OnBuiltInClick(EventArgs* args);

  bool created_ = false;
};

}  // namespace ui
