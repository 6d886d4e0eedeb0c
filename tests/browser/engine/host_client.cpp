/*
 * Fills the function tables the engine calls through and turns its callbacks into reports. The
 * client table hands out the life-span and load tables, and each callback gets back to its
 * HostClient from the table pointer it is called with. Callbacks take over the references passed
 * to them, then post the remaining work to kUiThread. The browser list and the manager's count
 * change only in those posted tasks, so a browser is listed and counted some time after the
 * engine's callback has returned.
 */
#include "tests/browser/engine/host_client.h"

#include <algorithm>

#include "client/browser/browser_process/cef_manager.h"
#include "kit/base/thread_check.h"
#include "kit/base/thread_manager.h"
#include "tests/browser/engine/host_report.h"

namespace host {

HostClient::HostClient() {
  client_.Table()->get_life_span_handler = &GetLifeSpanHandler;
  client_.Table()->get_load_handler = &GetLoadHandler;
  life_span_.Table()->on_after_created = &OnAfterCreated;
  life_span_.Table()->on_before_close = &OnBeforeClose;
  load_.Table()->on_load_end = &OnLoadEnd;
}

HostClient* HostClient::From(cef_client_t* self) {
  return cef::Interface<cef_client_t>::OwnerOf<HostClient>(self);
}
HostClient* HostClient::From(cef_life_span_handler_t* self) {
  return cef::Interface<cef_life_span_handler_t>::OwnerOf<HostClient>(self);
}
HostClient* HostClient::From(cef_load_handler_t* self) {
  return cef::Interface<cef_load_handler_t>::OwnerOf<HostClient>(self);
}

cef_life_span_handler_t* CEF_CALLBACK HostClient::GetLifeSpanHandler(cef_client_t* self) {
  return From(self)->life_span_.Share();
}
cef_load_handler_t* CEF_CALLBACK HostClient::GetLoadHandler(cef_client_t* self) {
  return From(self)->load_.Share();
}

void CEF_CALLBACK HostClient::OnAfterCreated(cef_life_span_handler_t* self,
                                             cef_browser_t* browser) {
  auto held = cef::Ref<cef_browser_t>::Adopt(browser);
  auto client = cef::Ref<HostClient>::Retain(From(self));
  // The captured references keep the client and the browser alive until the task runs, even if the
  // host has dropped its own by then.
  base::ThreadManager::PostTask(base::kUiThread, [client, held] {
    client->browsers_.push_back(held);
    comp::CefManager::GetInstance()->IncrementBrowserCount();
    Report("after_created " + std::to_string(held->get_identifier(held.get())) + " count " +
           std::to_string(comp::CefManager::GetInstance()->BrowserCount()));
  });
}

void CEF_CALLBACK HostClient::OnBeforeClose(cef_life_span_handler_t* self, cef_browser_t* browser) {
  auto held = cef::Ref<cef_browser_t>::Adopt(browser);
  auto client = cef::Ref<HostClient>::Retain(From(self));
  base::ThreadManager::PostTask(base::kUiThread, [client, held] {
    auto& list = client->browsers_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const cef::Ref<cef_browser_t>& b) {
                                // The engine may hand out different structs for one browser, so
                                // is_same decides, not the pointers. The call consumes a reference
                                // to its argument, hence a fresh Share for each comparison.
                                return b->is_same(b.get(), held.Share()) != 0;
                              }),
               list.end());
    comp::CefManager::GetInstance()->DecrementBrowserCount();
    const int id = held->get_identifier(held.get());
    Report("before_close " + std::to_string(id) + " count " +
           std::to_string(comp::CefManager::GetInstance()->BrowserCount()) + " ms " +
           std::to_string(MsSinceProcessStart()));
    // Runs last, so the hook already finds the browser gone from the list and the count.
    if (client->on_closed) client->on_closed(id);
  });
}

void CEF_CALLBACK HostClient::OnLoadEnd(cef_load_handler_t* self, cef_browser_t* browser,
                                        cef_frame_t* frame, int status) {
  auto held = cef::Ref<cef_browser_t>::Adopt(browser);
  auto held_frame = cef::Ref<cef_frame_t>::Adopt(frame);
  // Comes after both Adopt calls, so an early return for a sub-frame still releases the
  // references.
  if (!frame || !frame->is_main(frame)) return;
  auto client = cef::Ref<HostClient>::Retain(From(self));
  const int id = browser->get_identifier(browser);
  // Taken before posting, so time spent in the task queue does not count towards the load.
  const long long ms = MsSinceProcessStart();
  base::ThreadManager::PostTask(base::kUiThread, [client, id, status, ms] {
    Report("load_end " + std::to_string(id) + " status " + std::to_string(status) + " ms " +
           std::to_string(ms));
    if (client->on_load_end) client->on_load_end(id, status);
  });
}

}  // namespace host
