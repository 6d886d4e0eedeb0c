// The shipped windows built from their description files in this process:
// sizes, control rectangles, hit-test answers, the built-in buttons, the
// shadow companion, the toast and the failure message. Runs under Wine with
// a display; the resources are staged next to the test program.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>

#include "kit/base/framework_thread.h"
#include "kit/base/thread_manager.h"
#include "kit/comp/shadow_wnd_base.h"
#include "kit/comp/toast.h"
#include "kit/ui/box.h"
#include "kit/ui/button.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/label.h"
#include "kit/ui/render.h"
#include "kit/ui/rich_edit.h"
#include "kit/ui/window_impl_base.h"
#include "tests/lib/testkit/described_window.h"
#include "tests/lib/testkit/program.h"

// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

namespace {

using ui::UiRect;

std::wstring ResourceRoot() { return testkit::ProgramFolder() + L"resources\\"; }

// Pumps messages until `done` holds or `timeout_ms` passes; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  // The steady clock keeps the limit right when the system time is changed during a run.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    // The deadline is looked at between drains of the queue, after done() was tested. A condition
    // that already holds therefore returns true even with a timeout of 0.
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      // Testing after each message catches a state that a later message in the same drain would
      // change again, and leaves those later messages in the queue.
      if (done()) return true;
    }
    // With no handles this sleeps until new input arrives or 10 ms pass. The cap matters for
    // conditions that change without a message, and it lets the deadline be noticed on an idle
    // queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// The condition never holds, so this handles messages for the full time. Use it to let posted work
// settle, and PumpUntil when there is a state to wait for.
void Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

using PlainWindow = testkit::DescribedWindow<ui::WindowImplBase>;
using ShadowedWindow = testkit::DescribedWindow<comp::ShadowWndBase>;

RECT WindowRect(HWND h) {
  RECT r = {};
  GetWindowRect(h, &r);
  return r;
}

// WM_NCHITTEST carries screen coordinates, so the window's corner is added: point (3, 200) of a
// window at (200, 150) is sent as (203, 350). Using the window corner for client points works
// because these windows have no system frame, so both areas start at the same pixel.
LRESULT HitAt(HWND h, int client_x, int client_y) {
  RECT r = WindowRect(h);
  return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + client_x, r.top + client_y));
}

// A press and release at a control's centre, as the mouse would deliver it.
void ClickControl(ui::Window* w, const std::wstring& name) {
  ui::Control* c = w->FindControl(name);
  // A fatal assertion leaves this helper but not the calling test, which goes on with its next
  // line.
  ASSERT_NE(c, nullptr) << name.size();
  UiRect r = c->GetPos();
  // Mouse messages take client coordinates, unlike the hit test above, so the control's rectangle
  // is used without an offset. For (1127, 200, 1156, 230) the point is (1141, 215).
  LPARAM pt = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The handle is read before the messages go out: a click may close the window and delete w, so w
  // is not touched after this line.
  HWND h = w->GetHWND();
  // The move comes first so that the control under the pointer has seen the mouse before the
  // press. The sends are synchronous; the pump afterwards is for whatever the click posted.
  SendMessageW(h, WM_MOUSEMOVE, 0, pt);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  SendMessageW(h, WM_LBUTTONUP, 0, pt);
  Pump(50);
}

// The kit is started once for the suite and shut down after it, so the tests share one resource
// root. A test that switches the root has to put it back before it ends.
class KitWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ui::GlobalManager::Startup(ResourceRoot(), nullptr, false));
  }
  static void TearDownTestSuite() { ui::GlobalManager::Shutdown(); }
  // Meant for windows made with new whose Create returned a handle; the pointer is dangling
  // afterwards. For a null pointer or a window without a handle it just pumps.
  void Destroy(ui::Window* w) {
    if (w && w->GetHWND()) DestroyWindow(w->GetHWND());  // the window deletes itself
    Pump(20);
  }
};

TEST_F(KitWindows, GlobalResourcesAndStrings) {
  // The trailing backslash is part of the expected value, since other tests append folder names to
  // it directly. Unknown keys are not errors: a missing string is empty and a missing colour is 0,
  // which is fully transparent.
  EXPECT_EQ(ui::GlobalManager::GetResourcePath(), ResourceRoot() + L"themes\\default\\");
  EXPECT_EQ(ui::GlobalManager::GetLanguageString(L"STRING_OK"), L"\u786E\u5B9A");
  EXPECT_EQ(ui::GlobalManager::GetLanguageString(L"NOT_THERE"), L"");
  EXPECT_EQ(ui::GlobalManager::GetTextColor(L"bk_game_wnd_title"), 0xff1e2330u);
  EXPECT_EQ(ui::GlobalManager::GetTextColor(L"no_such_colour"), 0u);
}

TEST_F(KitWindows, StartWindow) {
  auto* w = new PlainWindow(L"Game_start", L"cef", L"basic.xml");
  HWND h = w->Create(nullptr, L"Game_start",
                     WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(w->init_calls, 1);
  RECT r = WindowRect(h);
  EXPECT_EQ(r.right - r.left, 1316);
  EXPECT_EQ(r.bottom - r.top, 787);
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 1316);  // no system frame: all client area
  EXPECT_EQ(c.bottom, 787);
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_NE(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  // The program's first icon group (window_test.rc), big and small, for the
  // taskbar and the caption. Read here, in the process: Wine answers neither
  // GetClassLongPtr nor WM_GETICON with an icon for another process.
  EXPECT_NE(GetClassLongPtrW(h, GCLP_HICON), 0u);
  EXPECT_NE(GetClassLongPtrW(h, GCLP_HICONSM), 0u);
  EXPECT_EQ(w->FindControl(L"minbtn")->GetPos(), UiRect(1090, 200, 1119, 230));
  EXPECT_EQ(w->FindControl(L"btn_close")->GetPos(), UiRect(1127, 200, 1156, 230));

  struct {
    int x, y;
    LRESULT hit;
  } hits[] =
      {
          {0, 0, HTCAPTION},      {1315, 740, HTCAPTION}, {600, 741, HTCLIENT},
          {600, 786, HTCLIENT},   {1100, 210, HTCLIENT},  {1140, 229, HTCLIENT},
          {1123, 210, HTCAPTION},  // the 8-pixel gap between the buttons drags
          {1315, 0, HTCAPTION},    // no resize border
      };
  for (const auto& t : hits) EXPECT_EQ(HitAt(h, t.x, t.y), t.hit) << t.x << "," << t.y;

  // In the caption area, the controls the mouse works in are never dragged
  // by; plain ones are.
  ui::Box* bar = w->FindControl(L"btn_close")->GetParent();
  struct {
    ui::Control* control;
    LRESULT hit;
  } kinds[] = {{new ui::Label(), HTCAPTION},
               {new ui::Button(), HTCLIENT},
               {new ui::RichEdit(), HTCLIENT},
               {new ui::Control(), HTCAPTION}};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    ui::Control* added = kinds[i].control;
    added->SetFixedWidth(40);
    added->SetFixedHeight(20);
    ASSERT_TRUE(bar->Add(added));
    w->Relayout();
    UiRect pos = added->GetPos();
    const int x = (pos.left + pos.right) / 2, y = (pos.top + pos.bottom) / 2;
    ASSERT_EQ(w->FindControlAt({x, y}), added) << i;
    EXPECT_LT(y, 741);
    EXPECT_EQ(HitAt(h, x, y), kinds[i].hit) << i;
    bar->Remove(added);
  }

  // The root sees every button's click, with the sender's name.
  std::vector<std::wstring> clicks;
  w->GetRoot()->AttachBubbledEvent(ui::kEventClick, [&](ui::EventArgs* e) {
    clicks.push_back(e->sender->GetName());
    return true;
  });
  w->ShowWindow(true, true);
  Pump(50);
  ClickControl(w, L"btn_close");
  EXPECT_EQ(clicks, std::vector<std::wstring>{L"btn_close"});
  EXPECT_TRUE(IsWindow(h));  // "btn_close" has no built-in meaning
  ClickControl(w, L"minbtn");
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(h) != FALSE; }, 2000));  // built-in minimise
  Destroy(w);
}

TEST_F(KitWindows, LoginWindowIsNeverLayeredAndHasAShadow) {
  auto* owner = new PlainWindow(L"Game_start", L"cef", L"basic.xml");
  ASSERT_NE(owner->Create(nullptr, L"Game_start", WS_POPUP, 0, true), nullptr);
  auto* w = new ShadowedWindow(L"Game_login", L"cef", L"cef.xml");
  HWND h = w->Create(owner->GetHWND(), L"Game_login", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  RECT r = WindowRect(h);
  EXPECT_EQ(r.right - r.left, 601);
  EXPECT_EQ(r.bottom - r.top, 356);
  EXPECT_EQ(w->FindControl(L"cef_control")->GetPos(), UiRect(0, 0, 601, 356));
  // The browser control covers the whole window, so even the corners and the top edge have to
  // reach it as client area.
  for (POINT p : {POINT{0, 0}, POINT{300, 5}, POINT{600, 355}, POINT{3, 200}}) {
    EXPECT_EQ(HitAt(h, p.x, p.y), HTCLIENT) << p.x << "," << p.y;  // no drag, no resize
  }

  HWND shadow = w->GetShadowHWND();
  ASSERT_NE(shadow, nullptr);
  wchar_t cls[64];
  GetClassNameW(shadow, cls, 64);
  EXPECT_STREQ(cls, L"ShadowWindow");
  EXPECT_NE(GetWindowLongPtrW(shadow, GWL_STYLE) & WS_DISABLED, 0);
  LONG_PTR ex = GetWindowLongPtrW(shadow, GWL_EXSTYLE);
  EXPECT_NE(ex & WS_EX_TRANSPARENT, 0);
  EXPECT_NE(ex & WS_EX_TOOLWINDOW, 0);
  EXPECT_NE(ex & WS_EX_LAYERED, 0);

  // SWP_NOSIZE makes the two zeros irrelevant. With the window at (200, 150) and 601 by 356 in
  // size, the shadow has to span (186, 136) to (815, 520), which is 14 pixels more on each side.
  SetWindowPos(h, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump(50);
  r = WindowRect(h);
  RECT s = WindowRect(shadow);
  EXPECT_EQ(s.left, r.left - 14);
  EXPECT_EQ(s.top, r.top - 14);
  EXPECT_EQ(s.right, r.right + 14);
  EXPECT_EQ(s.bottom, r.bottom + 14);
  EXPECT_TRUE(IsWindowVisible(shadow));
  // GW_HWNDNEXT gives the next window down in the Z order, so another window slipping in between
  // the two would fail this check.
  EXPECT_EQ(GetWindow(h, GW_HWNDNEXT), shadow);  // directly behind its window

  w->ShowWindow(false);
  Pump(30);
  EXPECT_FALSE(IsWindowVisible(shadow));
  w->ShowWindow(true, false);
  Pump(30);
  EXPECT_TRUE(IsWindowVisible(shadow));
  // The owned window goes first. Windows destroys owned windows together with their owner, so
  // destroying the owner before this would leave h and w stale.
  DestroyWindow(h);
  Pump(30);
  EXPECT_FALSE(IsWindow(shadow));  // closed with its window
  Destroy(owner);
}

TEST_F(KitWindows, GameWindowCreatedMaximised) {
  auto* w = new ShadowedWindow(L"Game_client", L"cef", L"game.xml");
  HWND h =
      w->Create(nullptr, L"Game_client", WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW, 0, false);
  ASSERT_NE(h, nullptr);
  Pump(100);
  ASSERT_TRUE(IsZoomed(h));
  // The size field has to be filled in before the call, or GetMonitorInfoW fails; the same holds
  // for the WINDOWPLACEMENT below.
  MONITORINFO mi = {sizeof(mi)};
  GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi);
  RECT r = WindowRect(h);
  EXPECT_EQ(r.left, mi.rcWork.left);  // maximised: the work area exactly
  EXPECT_EQ(r.top, mi.rcWork.top);
  EXPECT_EQ(r.right, mi.rcWork.right);
  EXPECT_EQ(r.bottom, mi.rcWork.bottom);
  // The restored placement has the described size, centred.
  WINDOWPLACEMENT wp = {sizeof(wp)};
  GetWindowPlacement(h, &wp);
  // rcNormalPosition is in workspace coordinates, which can differ from screen coordinates when a
  // taskbar is docked at the top or left. The checks therefore compare its size and not its
  // position.
  RECT n = wp.rcNormalPosition;
  EXPECT_EQ(n.right - n.left, 1440);
  EXPECT_EQ(n.bottom - n.top, 860);
  // The structure starts zeroed and the message is sent by hand, so the 1280 by 720 found in it
  // was written by the window's own handler.
  MINMAXINFO mmi = {};
  SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 1280);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 720);
  // Maximised: no resize borders; the title bar drags up to the edges.
  const int W = r.right - r.left, H = r.bottom - r.top;
  // The same corner answers HTTOPLEFT in a restored window, and (3, H / 2) answers HTLEFT there.
  // Maximised, these points fall through to the title bar and the client area.
  EXPECT_EQ(HitAt(h, 0, 0), HTCAPTION);
  EXPECT_EQ(HitAt(h, W - 1, 3), HTCAPTION);
  EXPECT_EQ(HitAt(h, 3, H / 2), HTCLIENT);
  EXPECT_EQ(HitAt(h, W - 1, H - 1), HTCLIENT);
  // The button is anchored to the right edge, so the expectation is built from the real width: a
  // work area 1920 wide puts it at 1892 to 1912.
  EXPECT_EQ(w->FindControl(L"btn_close")->GetPos(), UiRect(W - 28, 6, W - 8, 26));
  Destroy(w);
}

TEST_F(KitWindows, GameWindowFrameButtonsAndBorders) {
  // Created restored: Wine without a window manager re-applies a maximised
  // state given at creation when the window is restored later (its X11
  // driver syncs from the X property nobody updates), so the restored
  // geometry is checked on a window created restored; on Windows both ways
  // behave alike. Maximising and restoring go through the buttons below.
  auto* w = new ShadowedWindow(L"Game_client", L"cef", L"game.xml");
  HWND h = w->Create(nullptr, L"Game_client", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, false);
  ASSERT_NE(h, nullptr);
  Pump(100);
  ASSERT_FALSE(IsZoomed(h));
  RECT r = WindowRect(h);
  const int W = r.right - r.left, H = r.bottom - r.top;
  EXPECT_EQ(W, 1440);
  EXPECT_EQ(H, 860);

  // The rectangles tile the window without overlap: a bar of 32 rows, borders 1 pixel thick at the
  // left, right and bottom, and the browser in what remains. At 1440 by 860 the browser spans (1,
  // 32) to (1439, 859), and the bottom border takes the last row at full width.
  ui::Control* bar = w->FindControl(L"label_title")->GetParent();
  EXPECT_EQ(bar->GetPos(), UiRect(0, 0, W, 32));
  EXPECT_EQ(w->FindControl(L"btn_close")->GetPos(), UiRect(W - 28, 6, W - 8, 26));
  EXPECT_EQ(w->FindControl(L"maxbtn")->GetPos(), UiRect(W - 53, 6, W - 33, 26));
  EXPECT_EQ(w->FindControl(L"minbtn")->GetPos(), UiRect(W - 77, 6, W - 57, 26));
  EXPECT_FALSE(w->FindControl(L"restorebtn")->IsVisible());
  EXPECT_EQ(w->FindControl(L"size_left")->GetPos(), UiRect(0, 32, 1, H - 1));
  EXPECT_EQ(w->FindControl(L"size_right")->GetPos(), UiRect(W - 1, 32, W, H - 1));
  EXPECT_EQ(w->FindControl(L"size_bottom")->GetPos(), UiRect(0, H - 1, W, H));
  EXPECT_EQ(w->FindControl(L"cef_control")->GetPos(), UiRect(1, 32, W - 1, H - 1));
  // The title label is sized to its text and sits 8 below the bar's top.
  auto* title = static_cast<ui::Label*>(w->FindControl(L"label_title"));
  title->SetText(L"Brisvane - S1");
  // The label's rectangle depends on its text, so it is laid out again before it is read. Width
  // and height get lower bounds because the exact values depend on the font.
  w->Relayout();
  UiRect t = title->GetPos();
  EXPECT_EQ(t.left, 12);
  EXPECT_EQ(t.top, 8);
  EXPECT_GT(t.GetWidth(), 20);
  EXPECT_GT(t.GetHeight(), 8);

  // The points sit on both sides of each limit. The resize border is 8 pixels deep: y = 7 is HTTOP
  // and x = 7 is HTLEFT, while x = 8 at row 31 is already the title bar. From the far side it
  // starts at W - 8 and H - 8. Row 31 is the last one that drags and row 32 belongs to the
  // browser. The last two points are the centres of btn_close and maxbtn.
  struct {
    int x, y;
    LRESULT hit;
  } hits[] = {
      {0, 0, HTTOPLEFT},        {W - 1, 0, HTTOPRIGHT},
      {0, H - 1, HTBOTTOMLEFT}, {W - 1, H - 1, HTBOTTOMRIGHT},
      {W / 2, 7, HTTOP},        {W / 2, H - 8, HTBOTTOM},
      {7, H / 2, HTLEFT},       {W - 8, H / 2, HTRIGHT},
      {W / 2, 20, HTCAPTION},   {8, 31, HTCAPTION},
      {W / 2, 32, HTCLIENT},    {W - 18, 16, HTCLIENT},  // close
      {W - 43, 16, HTCLIENT},                            // maximise
  };
  for (const auto& c : hits) EXPECT_EQ(HitAt(h, c.x, c.y), c.hit) << c.x << "," << c.y;

  // Never smaller than the minimum when sized.
  SetWindowPos(h, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  r = WindowRect(h);
  EXPECT_GE(r.right - r.left, 1280);
  EXPECT_GE(r.bottom - r.top, 720);
  // Back to the first size before the button's slot is recorded, since the slot moves with the
  // window's width.
  SetWindowPos(h, nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER);
  Pump(50);

  // Maximise and restore swap in the same 21-pixel slot.
  UiRect slot = w->FindControl(L"maxbtn")->GetPos();
  ClickControl(w, L"maxbtn");
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(h) != FALSE; }, 2000));
  // The window can report itself maximised before the work that swaps the buttons and lays them
  // out has finished, so the queue gets time to settle before they are read.
  Pump(100);
  EXPECT_FALSE(w->FindControl(L"maxbtn")->IsVisible());
  ASSERT_TRUE(w->FindControl(L"restorebtn")->IsVisible());
  r = WindowRect(h);
  // restorebtn keeps maxbtn's distances from the right edge, 53 and 33, but the window is wider or
  // narrower now, so the rectangle is computed from the new width.
  EXPECT_EQ(w->FindControl(L"restorebtn")->GetPos(),
            UiRect(r.right - r.left - 53, 6, r.right - r.left - 33, 26));
  ClickControl(w, L"restorebtn");
  ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(h); }, 2000));
  Pump(100);
  EXPECT_TRUE(w->FindControl(L"maxbtn")->IsVisible());
  EXPECT_FALSE(w->FindControl(L"restorebtn")->IsVisible());
  // Equality with the recorded slot also shows that the window got its old width back, because the
  // slot hangs on the right edge.
  EXPECT_EQ(w->FindControl(L"maxbtn")->GetPos(), slot);
  Destroy(w);
}

TEST_F(KitWindows, FixedSizesRelayout) {
  auto* w = new ShadowedWindow(L"Game_client", L"cef", L"game.xml");
  HWND h = w->Create(nullptr, L"Game_client", WS_OVERLAPPEDWINDOW, 0, false);
  ASSERT_NE(h, nullptr);
  // With both sides and the bottom 2 thick, the browser in the 1440 by 860 window spans 2 to 1438
  // and 32 to 858. Hiding size_left then moves the left edge to 0 and leaves the right edge at
  // 1438.
  for (const wchar_t* name : {L"size_left", L"size_right"}) w->FindControl(name)->SetFixedWidth(2);
  w->FindControl(L"size_bottom")->SetFixedHeight(2);
  w->Relayout();
  EXPECT_EQ(w->FindControl(L"cef_control")->GetPos(), UiRect(2, 32, 1438, 858));
  w->FindControl(L"size_left")->SetVisible(false);  // hidden: takes no space
  w->Relayout();
  EXPECT_EQ(w->FindControl(L"cef_control")->GetPos(), UiRect(0, 32, 1438, 858));
  Destroy(w);
}

TEST_F(KitWindows, ToastClosesAfterThreeSecondsOrOnItsButton) {
  auto* owner = new PlainWindow(L"Game_start", L"cef", L"basic.xml");
  ASSERT_NE(owner->Create(nullptr, L"Game_start", WS_POPUP, 0, true), nullptr);
  // Taken before the toast exists, so the measured time includes its creation and cannot come out
  // shorter than the time it was open. The bound of 2.9 leaves some room for timer granularity.
  auto start = std::chrono::steady_clock::now();
  comp::Toast* toast =
      comp::Toast::ShowToast(L"Saved.", comp::Toast::kDefaultDurationMs, owner->GetHWND());
  ASSERT_NE(toast, nullptr);
  HWND h = toast->GetHWND();
  wchar_t cls[32];
  GetClassNameW(h, cls, 32);
  EXPECT_STREQ(cls, L"Toast");
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(GetWindow(h, GW_OWNER), owner->GetHWND());
  EXPECT_EQ(static_cast<ui::Label*>(toast->FindControl(L"content"))->GetText(), L"Saved.");
  ui::Control* close = toast->FindControl(L"close_btn");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->IsVisible());  // only while the mouse is over the toast
  SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));
  EXPECT_TRUE(close->IsVisible());
  // From here on the toast is followed through its handle, because toast and close must not be
  // used once the window is gone.
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h); }, 10000));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 2.9);

  comp::Toast* early =
      comp::Toast::ShowToast(L"Bye.", comp::Toast::kDefaultDurationMs, owner->GetHWND());
  ASSERT_NE(early, nullptr);
  HWND eh = early->GetHWND();
  // The close button is hidden until the mouse is over the toast, so this move has to come before
  // the click. The wait after the click is one second, well under the 2.9 the first toast had to
  // last, so the timer cannot be what closes this one.
  SendMessageW(eh, WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));
  ClickControl(early, L"close_btn");
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(eh); }, 1000));
  Destroy(owner);
}

// Finds the kit's message box from a second thread, records it and presses OK.
struct BoxWatcher {
  // Atomic because the test's thread sets it while the watcher polls. The other fields are plain:
  // set close_owner before Start, and read the results after Finish, whose join makes them
  // visible.
  std::atomic<bool> stop{false};
  std::wstring text;
  bool error_icon = false;
  // With close_owner the box's owner gets WM_CLOSE instead of the box its OK,
  // as another program could do.
  bool close_owner = false;
  HWND owner = nullptr;
  std::wstring owner_class;
  bool owner_enabled = true;
  std::thread thread;

  // The thread holds this object's address, so the watcher must stay in place until Finish.
  // Destroying it with the thread still joinable would end the process.
  void Start() {
    thread = std::thread([this] {
      while (!stop) {
        // FindWindowW searches the top-level windows of other programs too, so the class and title
        // are not enough and the process id is compared as well. The visibility test skips a box
        // that is still being set up.
        HWND box = FindWindowW(L"#32770", L"UI");
        DWORD pid = 0;
        if (box) GetWindowThreadProcessId(box, &pid);
        if (box && pid == GetCurrentProcessId() && IsWindowVisible(box)) {
          // Everything is read before the box is told to close, since its controls and its owner
          // may be gone right after.
          EnumChildWindows(box, &BoxWatcher::Inspect, reinterpret_cast<LPARAM>(this));
          owner = GetWindow(box, GW_OWNER);
          // False for a disabled owner, as a modal box leaves it, but also when there is no owner.
          // The owner's class name tells the two apart.
          owner_enabled = owner && IsWindowEnabled(owner);
          wchar_t cls[64] = {};
          if (owner) GetClassNameW(owner, cls, 64);
          owner_class = cls;
          // Both messages are posted, not sent. A send would wait for the UI thread, which may be
          // blocked in Finish waiting for this thread.
          if (close_owner && owner) {
            PostMessageW(owner, WM_CLOSE, 0, 0);
          } else {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
          }
          // One box per watcher: a second box would stay open and hold up the thread that showed
          // it.
          return;
        }
        Sleep(20);
      }
    });
  }
  // Called for each child of the box, and TRUE keeps the enumeration going. The text is read from
  // the UI thread's window, which works because the box's own message loop is answering meanwhile.
  static BOOL CALLBACK Inspect(HWND child, LPARAM p) {
    auto* self = reinterpret_cast<BoxWatcher*>(p);
    wchar_t cls[32] = {}, buf[512] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Static") != 0) return TRUE;
    // The low style bits hold one type number and not separate flags, so they are masked and
    // compared as a whole. Whichever icon the box shows sets error_icon; its kind is not looked
    // at.
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      self->error_icon = true;
    } else if (GetWindowTextW(child, buf, 512) > 0) {
      self->text = buf;
    }
    return TRUE;
  }
  // The flag ends the search when no box appeared; otherwise the thread has returned already. It
  // must follow Start, and come before a fatal assertion can leave the scope.
  void Finish() {
    stop = true;
    thread.join();
  }
};

void WriteFile(const std::wstring& path, const std::string& bytes) {
  // Creates one folder level, so the parent must exist. The result is ignored because the folder
  // is usually there from the case before.
  CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
  // CREATE_ALWAYS empties a file left by an earlier run. With no bytes to write the result is an
  // empty file, which one of the cases needs.
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(f);
}

TEST_F(KitWindows, BrokenDescriptionShowsTheMessageAndCreationFails) {
  const std::wstring dir = ui::GlobalManager::GetResourcePath() + L"broken\\";
  // Each case fails for its own reason: mismatched tags, no content, size, another root element,
  // no file. The huge one is well-formed, since blanks after the root are legal XML, so its
  // 4194313 bytes are what must make it fail.
  struct Case {
    const wchar_t* file;
    std::string bytes;
    bool write;
  } cases[] = {
      {L"malformed.xml", "<Window><VBox></Window>", true},
      {L"empty.xml", "", true},
      {L"huge.xml", "<Window/>" + std::string(4194304, ' '), true},
      {L"wrongroot.xml", "<Global/>", true},
      {L"missing.xml", "", false},
  };
  for (const Case& c : cases) {
    if (c.write) WriteFile(dir + c.file, c.bytes);
    BoxWatcher watcher;
    // The watcher has to run before Create, because the message box blocks this thread inside
    // Create until someone closes it.
    watcher.Start();
    PlainWindow w(L"Kit_broken", L"broken", c.file);
    // A failed window is not deleted by the kit: this object stays usable.
    EXPECT_EQ(w.Create(nullptr, L"broken", WS_OVERLAPPEDWINDOW, 0, false), nullptr);
    watcher.Finish();
    EXPECT_EQ(w.GetHWND(), nullptr);
    EXPECT_FALSE(w.IsCreated());
    EXPECT_EQ(w.init_calls, 0);
    EXPECT_EQ(watcher.text, std::wstring(L"Failed to load xml file broken\\") + c.file);
    EXPECT_TRUE(watcher.error_icon);
    w.CenterWindow();  // harmless without a window
    w.ShowWindow(true, true);
  }
  // A good file right after still works.
  auto* ok = new PlainWindow(L"Game_login2", L"cef", L"cef.xml");
  EXPECT_NE(ok->Create(nullptr, L"ok", WS_POPUP, 0, false), nullptr);
  Destroy(ok);
}

// For the length of a test, the kit's resources come from a scratch root
// with one theme that holds only `files` (copied from the staged theme).
// Never the staged folder itself: other tests read it meanwhile.
struct ScratchTheme {
  explicit ScratchTheme(std::initializer_list<const wchar_t*> files) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // The process id in the name keeps test programs that run side by side out of each other's
    // folder.
    root = std::wstring(tmp) + L"kit-theme-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    const std::wstring from = ResourceRoot() + L"themes\\default\\";
    for (const wchar_t* file : files) {
      std::wstring to = root + L"themes\\default\\" + file;
      // CreateDirectoryW makes one level at a time, so each prefix that ends before a backslash is
      // tried in turn. Failures for the drive and for existing folders are expected; a real
      // problem shows up in the copy below.
      for (size_t k = to.find(L'\\'); k != std::wstring::npos; k = to.find(L'\\', k + 1)) {
        CreateDirectoryW(to.substr(0, k).c_str(), nullptr);
      }
      // The copy stands before "&& ok", so it is attempted even after an earlier failure, and the
      // earlier failure is still remembered.
      ok = CopyFileW((from + file).c_str(), to.c_str(), FALSE) != FALSE && ok;
    }
    ok = ui::GlobalManager::Startup(root, nullptr, false) && ok;
  }
  // Runs on an early return from a failed assertion too, so later tests find the staged resources
  // again. The scratch files stay on disk; the copy in the constructor overwrites them.
  ~ScratchTheme() { ui::GlobalManager::Startup(ResourceRoot(), nullptr, false); }
  std::wstring root;
  bool ok = true;
};

// A window that closes itself while it is created.
class SelfClosing : public PlainWindow {
 public:
  SelfClosing() : PlainWindow(L"Kit_selfclosing", L"cef", L"cef.xml") {}
  // Runs while Create is still on the stack, so Create finds its window gone when this returns.
  void InitWindow() override { DestroyWindow(GetHWND()); }
};

// One rule for every way creation ends: a null handle leaves the object to
// the caller, a handle gives it to its window, which deletes it once
// destroyed. The companion's failure message is modal to its window.
TEST_F(KitWindows, CreateLeavesTheObjectToTheCallerUnlessItReturnsAHandle) {
  {
    auto* w = new SelfClosing();
    // The flag expires with the object, which lets the test ask whether w still exists without
    // touching the pointer. It has to be taken before Create.
    base::WeakFlag alive = w->GetWeakFlag();
    EXPECT_EQ(w->Create(nullptr, L"closing", WS_POPUP, 0, false), nullptr);
    // Fatal on purpose: going on to the delete below with an object that is already gone would
    // free it twice.
    ASSERT_FALSE(alive.expired()) << "deleted inside Create";
    EXPECT_EQ(w->GetHWND(), nullptr);
    delete w;
  }
  // With cef.xml alone in the theme, the window's own description loads but its shadow's does not.
  // That brings up the failure message in the middle of Create.
  ScratchTheme no_shadow({L"cef\\cef.xml"});
  ASSERT_TRUE(no_shadow.ok);
  struct Case {
    bool close_owner;
    // Pressing OK leaves a window without a shadow, and Create succeeds. Closing the owner while
    // the box is up destroys the window being created, so Create has to return null.
    bool created;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    BoxWatcher watcher;
    watcher.close_owner = c.close_owner;
    watcher.Start();
    auto* w = new ShadowedWindow(L"Kit_noshadow", L"cef", L"cef.xml");
    base::WeakFlag alive = w->GetWeakFlag();
    HWND h = w->Create(nullptr, L"noshadow", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, false);
    watcher.Finish();
    EXPECT_EQ(watcher.text, L"Failed to load xml file shadow\\shadow.xml") << c.close_owner;
    EXPECT_EQ(watcher.owner_class, L"Kit_noshadow") << "the box is modal to the window it shadows";
    EXPECT_FALSE(watcher.owner_enabled);
    ASSERT_FALSE(alive.expired()) << "deleted inside Create";
    if (!c.created) {
      EXPECT_EQ(h, nullptr);
      // Create returned no handle here, so the one the watcher saw as the box's owner is used to
      // check that the half-made window is gone.
      EXPECT_FALSE(IsWindow(watcher.owner));
      delete w;
      continue;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(w->GetShadowHWND(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(h));
    DestroyWindow(h);
    // There is no pump in between: the object has to be deleted by the time DestroyWindow returns.
    EXPECT_TRUE(alive.expired()) << "a created window deletes itself";
  }
}

// A window whose handler destroys its own window: the object lives until the
// handler has returned (the default handling of WM_CLOSE does the same).
class DestroyedInItsHandler : public PlainWindow {
 public:
  // Messages from WM_APP up are left to applications, so this one does not collide with a system
  // message.
  static constexpr UINT kDestroyNow = WM_APP + 7;
  DestroyedInItsHandler(bool* deleted, bool* deleted_in_handler)
      : PlainWindow(L"Kit_self_destroy", L"cef", L"cef.xml"),
        deleted_(deleted),
        deleted_in_handler_(deleted_in_handler) {}
  // The results go out through pointers because the object cannot be asked once it is deleted; the
  // two variables must outlive the window. If the delete happens while the handler is running,
  // in_handler_ is still true here.
  ~DestroyedInItsHandler() override {
    *deleted_ = true;
    *deleted_in_handler_ = in_handler_;
  }

 protected:
  // Covers two ways to the same end: destroying the window directly, and leaving WM_CLOSE to the
  // default handling. The messages of the destruction arrive as nested calls and take the last
  // return. The handler writes in_handler_ after the window is gone, so the object has to survive
  // until the outermost call returns.
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == kDestroyNow || msg == WM_CLOSE) {
      in_handler_ = true;
      LRESULT r = msg == kDestroyNow ? (DestroyWindow(GetHWND()), 0)
                                     : PlainWindow::HandleMessage(msg, wparam, lparam);
      in_handler_ = false;
      return r;
    }
    return PlainWindow::HandleMessage(msg, wparam, lparam);
  }

 private:
  bool* deleted_;
  bool* deleted_in_handler_;
  bool in_handler_ = false;
};

TEST_F(KitWindows, AWindowDestroyedInsideItsHandlerIsDeletedAfterIt) {
  for (UINT msg : {DestroyedInItsHandler::kDestroyNow, static_cast<UINT>(WM_CLOSE)}) {
    bool deleted = false, deleted_in_handler = false;
    auto* w = new DestroyedInItsHandler(&deleted, &deleted_in_handler);
    HWND h = w->Create(nullptr, L"self", WS_POPUP, 0, false);
    ASSERT_NE(h, nullptr);
    // A send within one thread returns after the window procedure has finished, so the deletion
    // can be checked at once.
    SendMessageW(h, msg, 0, 0);
    EXPECT_TRUE(deleted) << msg;
    EXPECT_FALSE(deleted_in_handler) << "deleted while its handler still ran, message " << msg;
    EXPECT_FALSE(IsWindow(h));
  }
}

// Paints one button into a bitmap and reads the colour of its background at
// a point away from the glyph.
uint32_t PaintedColour(ui::Button& button) {
  // Sized like one 29 by 30 picture. The alpha channel lets a pixel that nothing was drawn on be
  // told from a black one.
  Gdiplus::Bitmap bitmap(29, 30, PixelFormat32bppARGB);
  {
    // The inner scope ends the Graphics object before the pixel is read, so the drawing is
    // complete by then.
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    ui::Render render(&g, L"cef\\");
    button.Paint(render, UiRect(0, 0, 29, 30));
  }
  Gdiplus::Color c;
  bitmap.GetPixel(14, 5, &c);
  return c.GetValue();
}

// Hands the event straight to the control, so it works on buttons that belong to no window. The
// point (14, 15) is the centre of a 29 by 30 button and so counts as inside it.
void Send(ui::Control& c, ui::EventType type) {
  ui::EventArgs e;
  e.type = type;
  e.sender = &c;
  e.mouse = {14, 15};
  c.HandleEvent(e);
}

TEST_F(KitWindows, StatePicturesFallBack) {
  const wchar_t* normal = L"file='close.png' source='0,0,29,30'";
  const wchar_t* hot = L"file='close.png' source='0,30,29,60'";
  const wchar_t* pushed = L"file='close.png' source='0,60,29,90'";
  ui::Button all, no_pushed, only_normal;
  for (ui::Button* b : {&all, &no_pushed, &only_normal}) {
    b->SetPos(UiRect(0, 0, 29, 30));
    b->SetStateImage(ui::ControlState::kNormal, normal);
  }
  all.SetStateImage(ui::ControlState::kHot, hot);
  all.SetStateImage(ui::ControlState::kPushed, pushed);
  no_pushed.SetStateImage(ui::ControlState::kHot, hot);
  // The reference colour is taken before this button has received an event. States build up from
  // here on, so the order of the sends matters.
  const uint32_t n = PaintedColour(only_normal);
  Send(all, ui::kEventMouseEnter);
  const uint32_t h = PaintedColour(all);
  Send(all, ui::kEventMouseButtonDown);
  const uint32_t p = PaintedColour(all);
  // The three pictures must differ at the sampled pixel, or the fallback checks below would pass
  // whichever picture was drawn.
  EXPECT_NE(n, h);
  EXPECT_NE(h, p);
  EXPECT_NE(n, p);
  // Pressed without its own picture: the mouse-over one; mouse-over without
  // one: the normal one; disabled without one: the normal one.
  Send(no_pushed, ui::kEventMouseButtonDown);
  EXPECT_EQ(PaintedColour(no_pushed), h);
  Send(only_normal, ui::kEventMouseEnter);
  EXPECT_EQ(PaintedColour(only_normal), n);
  Send(only_normal, ui::kEventMouseButtonDown);
  EXPECT_EQ(PaintedColour(only_normal), n);
  only_normal.SetEnabled(false);
  EXPECT_EQ(PaintedColour(only_normal), n);
  // A missing picture paints nothing.
  ui::Button missing;
  missing.SetPos(UiRect(0, 0, 29, 30));
  missing.SetStateImage(ui::ControlState::kNormal, L"no_such_picture.png");
  // The bitmap is cleared to transparent, so 0 means that the button left the pixel untouched.
  EXPECT_EQ(PaintedColour(missing), 0u);
}

TEST_F(KitWindows, HotPictureFadesInAndOut) {
  auto* w = new PlainWindow(L"Game_start", L"cef", L"basic.xml");
  ASSERT_NE(w->Create(nullptr, L"Game_start", WS_POPUP, 0, true), nullptr);
  auto* b = new ui::Button();
  b->SetFadeHot(true);
  b->SetStateImage(ui::ControlState::kNormal, L"file='close.png' source='0,0,29,30'");
  b->SetStateImage(ui::ControlState::kHot, L"file='close.png' source='0,30,29,60'");
  // The button joins a live window because the fade advances while messages are pumped. After Add
  // the test leaves b to the window's tree and does not delete it.
  ASSERT_TRUE(w->GetRoot()->Add(b));
  Send(*b, ui::kEventMouseEnter);
  EXPECT_EQ(b->GetHotAlpha(), 0);  // starts transparent, then the timer raises it
  bool between = false;
  EXPECT_TRUE(PumpUntil(
      [&] {
        // PumpUntil calls this after each message, so it sees the steps on the way. A jump
        // straight from 0 to 255 would end the wait but leave between false.
        between |= b->GetHotAlpha() > 0 && b->GetHotAlpha() < 255;
        return b->GetHotAlpha() == 255;
      },
      3000));
  EXPECT_TRUE(between);
  Send(*b, ui::kEventMouseLeave);
  EXPECT_TRUE(PumpUntil([&] { return b->GetHotAlpha() == 0; }, 3000));
  Destroy(w);
}

class LoopThread : public base::FrameworkThread {
 public:
  LoopThread() : FrameworkThread("KitTestThread") {}
  std::vector<std::string> events;

 protected:
  void Init() override {
    events.push_back("init");
    // Registration needs a loop on the current thread, so its success shows that the loop is
    // already there when Init runs.
    EXPECT_TRUE(base::ThreadManager::RegisterThread(0));
    // From another thread: runs on this loop, also while a message box is up.
    std::thread([this] {
      // The helper thread is joined within Init, so this task is queued before the loop starts and
      // runs ahead of the one delayed by 20 ms. The helper only posts; events is touched on the
      // loop's thread alone and needs no lock.
      base::ThreadManager::PostTask(0, [this] {
        events.push_back("task");
        EXPECT_EQ(base::ThreadManager::CurrentThreadId(), 0);
      });
    }).join();
    base::ThreadManager::PostDelayedTask(
        0,
        [this] {
          events.push_back("modal");
          // Posted before the box opens, because MessageBoxW does not return until the box is
          // closed. The task that presses OK has to run inside the box's own loop; if tasks waited
          // for the outer loop, the box would stay open and the test would hang.
          base::ThreadManager::PostDelayedTask(
              0,
              [this] {
                events.push_back("in modal");
                HWND box = FindWindowW(L"#32770", L"kit loop");
                if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
              },
              100);
          MessageBoxW(nullptr, L"waiting", L"kit loop", MB_OK);
          // Posted once the box has returned, so the quit message reaches the outer loop. Its 7 is
          // the value that the test expects from the run.
          base::ThreadManager::PostDelayedTask(
              0, [] { PostQuitMessage(7); }, 30);
        },
        20);
  }
  void Cleanup() override {
    events.push_back("cleanup");
    SetThreadWasQuitProperly(true);
    EXPECT_TRUE(base::ThreadManager::UnregisterThread());
  }
};

TEST(KitLoop, TasksRunOnTheUiLoopAndInsideModalLoops) {
  LoopThread t;
  EXPECT_EQ(t.RunOnCurrentThreadWithLoop(base::MessageLoopType::kUI), 7);
  EXPECT_EQ(t.events, (std::vector<std::string>{"init", "task", "modal", "in modal", "cleanup"}));
  EXPECT_TRUE(t.ThreadWasQuitProperly());
  EXPECT_FALSE(base::ThreadManager::PostTask(0, [] {}));  // unregistered
}

// A task that opens a message box: tasks run inside its loop keep posting
// order, so the rest of its own batch runs before anything posted later.
class OrderThread : public base::FrameworkThread {
 public:
  OrderThread() : FrameworkThread("KitOrderThread") {}
  std::vector<std::string> events;

 protected:
  void Init() override {
    EXPECT_TRUE(base::ThreadManager::RegisterThread(0));
    // A, B and C are queued before the loop starts. A then adds D and opens the box, so the box's
    // loop finds B, C and D waiting and runs them in that order. D closes the box, and "A end"
    // comes last.
    base::ThreadManager::PostTask(0, [this] {
      events.push_back("A");
      base::ThreadManager::PostTask(0, [this] {
        events.push_back("D");
        CloseBoxSoon();
      });
      MessageBoxW(nullptr, L"waiting", L"kit order", MB_OK);
      events.push_back("A end");
      // Quitting waits until the box is closed, since a quit message during the box would end its
      // loop early.
      PostQuitMessage(0);
    });
    base::ThreadManager::PostTask(0, [this] { events.push_back("B"); });
    base::ThreadManager::PostTask(0, [this] { events.push_back("C"); });
  }
  void Cleanup() override {
    SetThreadWasQuitProperly(true);
    base::ThreadManager::UnregisterThread();
  }

 private:
  // D may run before the box can be found. The retry is a new delayed task and not a wait in
  // place, because the box needs this same thread to appear and to handle the OK.
  void CloseBoxSoon() {
    HWND box = FindWindowW(L"#32770", L"kit order");
    if (box) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    } else {
      base::ThreadManager::PostDelayedTask(
          0, [this] { CloseBoxSoon(); }, 20);
    }
  }
};

TEST(KitLoop, TasksKeepPostingOrderAroundAModalLoop) {
  OrderThread t;
  EXPECT_EQ(t.RunOnCurrentThreadWithLoop(base::MessageLoopType::kUI), 0);
  EXPECT_EQ(t.events, (std::vector<std::string>{"A", "B", "C", "D", "A end"}));
}

}  // namespace
