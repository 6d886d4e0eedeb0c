/*
 * Shows a small window that closes itself when its timer runs out. ShowToast stores the duration
 * before Create, so it is in place when InitWindow starts the timer. HandleMessage then closes the
 * toast on that timer and shows or hides the button as the mouse comes and goes.
 */
#include "kit/comp/toast.h"

#include "kit/ui/button.h"
#include "kit/ui/label.h"

namespace comp {
namespace {

constexpr UINT_PTR kCloseTimer = 0x70A5;

}  // namespace

Toast* Toast::ShowToast(const std::wstring& content, int duration_ms, HWND owner) {
  auto* toast = new Toast();
  toast->SetDuration(duration_ms);
  HWND hwnd = toast->Create(owner, L"", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, 0, true);
  if (!hwnd) {
    delete toast;  // creation failed: the kit keeps failed windows for us
    return nullptr;
  }
  toast->SetContent(content);
  toast->CenterWindow();
  toast->ShowWindow(true, true);
  return toast;
}

std::wstring Toast::GetWindowClassName() const { return L"Toast"; }
std::wstring Toast::GetSkinFolder() { return L"toast"; }
std::wstring Toast::GetSkinFile() { return L"toast.xml"; }

void Toast::InitWindow() {
  if (ui::Control* close = FindControl(L"close_btn")) {
    close->SetVisible(false);
    // Bound weakly because the lambda captures `this`: once the toast is gone, a late click does
    // nothing and yields false.
    close->AttachClick(ToWeakCallback([this](ui::EventArgs*) {
      Close();
      return true;
    }));
  }
  SetTimer(GetHWND(), kCloseTimer, static_cast<UINT>(duration_ms_), nullptr);
}

void Toast::ReplaceContent(const std::wstring& content) {
  SetContent(content);
  // Setting a timer with the same window and id replaces the running one, so the delay starts
  // over.
  if (GetHWND()) SetTimer(GetHWND(), kCloseTimer, static_cast<UINT>(duration_ms_), nullptr);
}

void Toast::SetContent(const std::wstring& content) {
  if (auto* label = dynamic_cast<ui::Label*>(FindControl(L"content"))) label->SetText(content);
}

void Toast::SetDuration(int duration_ms) {
  // Zero and negative values become 3000, which also keeps the later cast to UINT from turning -1
  // into a huge delay.
  duration_ms_ = duration_ms > 0 ? duration_ms : kDefaultDurationMs;
}

// Compares screen coordinates with the whole window, because WM_MOUSELEAVE reports only leaving
// the client area.
void Toast::UpdateCloseButton() {
  ui::Control* close = FindControl(L"close_btn");
  if (!close || !GetHWND()) return;
  POINT pt;
  GetCursorPos(&pt);
  RECT rc;
  GetWindowRect(GetHWND(), &rc);
  close->SetVisible(PtInRect(&rc, pt) != FALSE);
}

LRESULT Toast::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_TIMER:
      if (wparam == kCloseTimer) {
        // Window timers repeat until killed.
        KillTimer(GetHWND(), kCloseTimer);
        Close();
        return 0;
      }
      break;
    case WM_MOUSEMOVE: {
      LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
      if (ui::Control* close = FindControl(L"close_btn")) close->SetVisible(true);
      return r;
    }
    case WM_MOUSELEAVE: {
      LRESULT r = WindowImplBase::HandleMessage(msg, wparam, lparam);
      UpdateCloseButton();
      return r;
    }
    default:
      break;
  }
  return WindowImplBase::HandleMessage(msg, wparam, lparam);
}

}  // namespace comp
