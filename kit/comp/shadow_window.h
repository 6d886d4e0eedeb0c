// Internal: the companion window that draws the shadow of a ShadowWndBase.
#pragma once

#include "kit/ui/window_impl_base.h"

namespace comp {

class ShadowWindow : public ui::WindowImplBase {
 public:
  explicit ShadowWindow(HWND target) : target_(target) {}
  std::wstring GetWindowClassName() const override { return L"ShadowWindow"; }
  std::wstring GetSkinFolder() override { return L"shadow"; }
  std::wstring GetSkinFile() override { return L"shadow.xml"; }

  // Puts the companion directly behind `target`, 14 pixels larger on every
  // side; hides it while `target` is hidden or minimised.
  void Follow(HWND target);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Its window, while that is shown: the companion never shows without it.
  HWND GetMessageOwner() const override;

 private:
  HWND target_ = nullptr;
  bool refollow_pending_ = false;
};

}  // namespace comp
