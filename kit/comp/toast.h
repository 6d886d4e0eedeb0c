// A short message window ("Toast", toast/toast.xml): centred over its owner,
// closes itself after a delay or on its button "close_btn", which shows only
// while the mouse is over the toast.
#pragma once

#include <string>

#include "kit/ui/window_impl_base.h"

namespace comp {

class Toast : public ui::WindowImplBase {
 public:
  static constexpr int kDefaultDurationMs = 3000;

  // Creates, fills "content", centres and shows a toast owned by `owner`.
  // Returns the toast, or nullptr when its description could not be loaded
  // (the kit has reported it).
  static Toast* ShowToast(const std::wstring& content, int duration_ms, HWND owner);
  // Shows other text in this toast, for a full duration again.
  void ReplaceContent(const std::wstring& content);

  std::wstring GetWindowClassName() const override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override;
  void InitWindow() override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  void SetContent(const std::wstring& content);
  void SetDuration(int duration_ms);
  void UpdateCloseButton();

  int duration_ms_ = kDefaultDurationMs;
};

}  // namespace comp
