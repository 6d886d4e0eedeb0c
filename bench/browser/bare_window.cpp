// The reference of the start and memory benchmarks: the engine in a bare
// window of our own, without the client's runtime manager, application
// object, switches or kit: load the library, start the engine with the
// multi-threaded loop, open one top-level browser on the page, report its
// load end, close it after --bare-close-delay=<ms> and shut down.
//   bare_window.exe --bare-url=<address> [--bare-close-delay=<ms>]
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "client/browser/cef/exports.h"
#include "client/browser/cef/library.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"
#include "tests/browser/engine/host_report.h"
#include "tests/lib/testkit/program.h"

namespace {

// Set before the engine starts, because on_before_close runs on an engine thread and has to post
// WM_QUIT to this one.
DWORD g_main_thread = 0;
int g_close_delay_ms = 0;

// One counted object carries three engine tables. The engine receives the client table and asks it
// for the other two through the getters, which recover this object with From and share a
// reference.
class BareClient : public cef::RefCountedObject {
 public:
  BareClient() {
    client_.Table()->get_life_span_handler = [](cef_client_t* self) {
      return From(self)->life_span_.Share();
    };
    client_.Table()->get_load_handler = [](cef_client_t* self) {
      return From(self)->load_.Share();
    };
    life_span_.Table()->on_before_close = [](cef_life_span_handler_t*, cef_browser_t* browser) {
      // The argument arrives with a reference; adopting it releases that reference when the
      // callback ends.
      auto held = cef::Ref<cef_browser_t>::Adopt(browser);
      host::Report("before_close ms " + std::to_string(host::MsSinceProcessStart()));
      PostThreadMessageW(g_main_thread, WM_QUIT, 0, 0);
    };
    load_.Table()->on_load_end = [](cef_load_handler_t*, cef_browser_t* browser, cef_frame_t* frame,
                                    int status) {
      auto held = cef::Ref<cef_browser_t>::Adopt(browser);
      auto held_frame = cef::Ref<cef_frame_t>::Adopt(frame);
      // Subframes end their loads too; only the main frame's end is reported and starts the
      // closing thread.
      if (!frame || !frame->is_main(frame)) return;
      host::Report("load_end 1 status " + std::to_string(status) + " ms " +
                   std::to_string(host::MsSinceProcessStart()));
      // Closed from a thread of our own after the delay (the memory is
      // measured meanwhile).
      auto* keep = cef::Ref<cef_browser_t>::Retain(browser).Detach();
      // The raw pointer carries one reference into the new thread, which adopts it. Sleeping there
      // leaves the engine's own thread free to run the page during the delay.
      CreateThread(
          nullptr, 0,
          [](void* p) -> DWORD {
            auto b = cef::Ref<cef_browser_t>::Adopt(static_cast<cef_browser_t*>(p));
            Sleep(g_close_delay_ms);
            auto h = cef::Ref<cef_browser_host_t>::Adopt(b->get_host(b.get()));
            // 0 asks for an unforced close, so the page's unload handling still runs.
            // on_before_close follows and ends the message loop.
            h->close_browser(h.get(), 0);
            return 0;
          },
          keep, 0, nullptr);
    };
  }
  cef_client_t* Share() { return client_.Share(); }

 private:
  ~BareClient() override = default;
  static BareClient* From(cef_client_t* self) {
    return cef::Interface<cef_client_t>::OwnerOf<BareClient>(self);
  }
  cef::Interface<cef_client_t> client_{this};
  cef::Interface<cef_life_span_handler_t> life_span_{this};
  cef::Interface<cef_load_handler_t> load_{this};
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  g_main_thread = GetCurrentThreadId();
  const std::wstring folder = testkit::ProgramFolder();
  if (cef::LoadEngineLibrary(folder + L"cef").status != cef::LoadStatus::kLoaded) return 1;
  cef::Exports& api = cef::Api();
  cef_main_args_t args{instance};
  if (api.execute_process(&args, nullptr, nullptr) >= 0) return 0;

  cef_settings_t settings{};
  settings.size = sizeof(settings);
  settings.no_sandbox = 1;
  settings.multi_threaded_message_loop = 1;
  cef::Assign(&settings.cache_path, cef::WideToUtf16(folder + L"bare_temp\\CefLocalStorage"));
  if (!api.initialize(&args, &settings, nullptr, nullptr)) return 1;

  g_close_delay_ms = std::stoi(host::SwitchValue(L"bare-close-delay", L"0"));
  cef_window_info_t info{};
  info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  info.x = info.y = CW_USEDEFAULT;
  info.width = 640;
  info.height = 480;
  cef_browser_settings_t browser_settings{};
  browser_settings.size = sizeof(browser_settings);
  cef::String url(cef::WideToUtf16(host::SwitchValue(L"bare-url", L"about:blank")));
  cef::Ref<BareClient> client = cef::New<BareClient>();
  api.browser_host_create_browser(&info, client->Share(), url.get(), &browser_settings, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  client.reset();
  api.shutdown();
  host::Report("shutdown_done");
  cef::ClearSettingsStrings(settings);
  return 0;
}
