// Test host: shows one of the shipped windows, built from its description
// next to this program (resources\), and runs the kit's UI loop until the
// window is closed. Used by the black-box window tests and for screenshots.
//   kit_host start|login|game|toast|broken
#include <windows.h>

#include <string>

#include "kit/base/thread_manager.h"
#include "kit/comp/shadow_wnd_base.h"
#include "kit/comp/toast.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/label.h"
#include "kit/ui/window_impl_base.h"
#include "tests/lib/testkit/described_window.h"
#include "tests/lib/testkit/host_thread.h"
#include "tests/lib/testkit/program.h"

namespace {

template <typename Base>
class HostWindow : public testkit::DescribedWindow<Base> {
 public:
  using testkit::DescribedWindow<Base>::DescribedWindow;
  // Closing the window ends the host.
  LRESULT OnClose(UINT, WPARAM, LPARAM, bool& handled) override {
    PostQuitMessage(0);
    handled = false;
    return 0;
  }
};

class Host : public testkit::HostThread {
 public:
  explicit Host(std::wstring what) : HostThread("KitHost"), what_(std::move(what)) {}
  int result = 0;

 private:
  void Start() override {
    ui::GlobalManager::Startup(testkit::ProgramFolder() + L"resources\\", nullptr, false);
    if (what_ == L"start") {
      auto* w = new HostWindow<ui::WindowImplBase>(L"Game_start", L"cef", L"basic.xml");
      Show(w, w->Create(nullptr, L"Game_start",
                        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, true));
    } else if (what_ == L"login" || what_ == L"game") {
      bool game = what_ == L"game";
      auto* w = new HostWindow<comp::ShadowWndBase>(game ? L"Game_client" : L"Game_login", L"cef",
                                                    game ? L"game.xml" : L"cef.xml");
      HWND h = w->Create(nullptr, game ? L"Game_client" : L"Game_login", WS_OVERLAPPEDWINDOW, 0);
      if (h && game) {
        auto* title = dynamic_cast<ui::Label*>(w->FindControl(L"label_title"));
        if (title) title->SetText(L"Brisvane - S1 Ashfall");
      }
      Show(w, h);
    } else if (what_ == L"toast") {
      auto* w = new HostWindow<ui::WindowImplBase>(L"Game_start", L"cef", L"basic.xml");
      HWND h = w->Create(nullptr, L"Game_start", WS_POPUP, 0, true);
      Show(w, h);
      // Ends the host once the toast has closed itself.
      comp::Toast* toast = comp::Toast::ShowToast(L"Saved. The toast closes by itself.",
                                                  comp::Toast::kDefaultDurationMs, h);
      if (!toast) Fail();
      HWND th = toast ? toast->GetHWND() : nullptr;
      WatchUntilGone(th);
    } else {
      auto* w = new HostWindow<ui::WindowImplBase>(L"Kit_broken", L"broken", L"missing.xml");
      if (!w->Create(nullptr, L"broken", WS_OVERLAPPEDWINDOW, 0)) {
        delete w;  // the kit has shown its message; nothing else to do
        result = 3;
        PostQuitMessage(3);
      }
    }
  }
  void Stop() override { ui::GlobalManager::Shutdown(); }
  void Show(ui::Window* w, HWND h) {
    if (!h) return Fail();
    w->CenterWindow();
    w->ShowWindow(true, true);
  }
  void Fail() {
    result = 2;
    PostQuitMessage(2);
  }
  void WatchUntilGone(HWND h) {
    base::ThreadManager::PostDelayedTask(
        0,
        [this, h] {
          if (IsWindow(h)) return WatchUntilGone(h);
          PostQuitMessage(0);
        },
        100);
  }

  std::wstring what_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmd, int) {
  Host host(cmd && *cmd ? cmd : L"start");
  int code = host.Run();
  return host.result ? host.result : code;
}
