// The test host's own engine client: counts its browsers through the runtime
// manager and reports creation, main-frame load ends and closing, each posted
// to the UI thread (kit thread 0) as the client's handler does.
#pragma once

#include <functional>
#include <vector>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"

namespace host {

class HostClient : public cef::RefCountedObject {
 public:
  HostClient();
  cef_client_t* ShareClient() { return client_.Share(); }

  // UI thread: the browsers created and not yet closed, in creation order.
  const std::vector<cef::Ref<cef_browser_t>>& Browsers() const { return browsers_; }
  // UI thread hooks.
  std::function<void(int browser_id, int status)> on_load_end;
  std::function<void(int browser_id)> on_closed;

 private:
  ~HostClient() override = default;
  static HostClient* From(cef_client_t* self);
  static HostClient* From(cef_life_span_handler_t* self);
  static HostClient* From(cef_load_handler_t* self);
  static cef_life_span_handler_t* CEF_CALLBACK GetLifeSpanHandler(cef_client_t* self);
  static cef_load_handler_t* CEF_CALLBACK GetLoadHandler(cef_client_t* self);
  static void CEF_CALLBACK OnAfterCreated(cef_life_span_handler_t* self, cef_browser_t* browser);
  static void CEF_CALLBACK OnBeforeClose(cef_life_span_handler_t* self, cef_browser_t* browser);
  static void CEF_CALLBACK OnLoadEnd(cef_load_handler_t* self, cef_browser_t* browser,
                                     cef_frame_t* frame, int status);

  cef::Interface<cef_client_t> client_{this};
  cef::Interface<cef_life_span_handler_t> life_span_{this};
  cef::Interface<cef_load_handler_t> load_{this};
  std::vector<cef::Ref<cef_browser_t>> browsers_;
};

}  // namespace host
