// Internal: the companion window that draws the shadow of a ShadowWndBase.
// The one owner of its place: only it moves and restacks itself, its window
// tells it when.
#pragma once

#include "kit/ui/window_impl_base.h"

namespace comp {

class ShadowWindow : public ui::WindowImplBase {
 public:
  explicit ShadowWindow(HWND target) : target_(target) {}
  std::wstring GetWindowClassName() const override { return L"ShadowWindow"; }
  std::wstring GetSkinFolder() override { return L"shadow"; }
  std::wstring GetSkinFile() override { return L"shadow.xml"; }

  // Puts the companion directly behind its window, 14 pixels larger on every
  // side; hides it while the window is hidden or minimised.
  void Follow();
  // Follow() again once the current window change is over (a restacking in
  // progress may still move the window); one request at a time.
  void FollowSoon();
  // FollowSoon() when the companion is shown but no longer directly behind
  // its window.
  void CheckPlace();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Its window, while that is shown: the companion never shows without it.
  HWND GetMessageOwner() const override;

 private:
  HWND target_ = nullptr;
  bool follow_pending_ = false;
};

}  // namespace comp
