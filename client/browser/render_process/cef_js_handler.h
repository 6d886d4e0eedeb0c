// The V8 handler behind the page's native `call` and `register`, and the
// registration of the bridge's extension in a render process.
#pragma once

#include <memory>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"

namespace comp {

class CefJSBridge;

class CefJSHandler : public cef::RefCountedObject {
 public:
  explicit CefJSHandler(std::shared_ptr<CefJSBridge> bridge);

  // The handler table with a new reference, for the engine.
  cef_v8handler_t* Share() { return handler_.Share(); }

  // Registers the extension "v8/extern" with a new handler over `bridge`
  // (render process, from on_web_kit_initialized).
  static bool RegisterExtension(std::shared_ptr<CefJSBridge> bridge);

 private:
  ~CefJSHandler() override = default;

  // The engine's call of `name` (render main thread); true = handled.
  bool Execute(const cef::String& name, cef::Ref<cef_v8value_t> object, size_t argument_count,
               cef_v8value_t* const* arguments, cef_v8value_t** retval, cef_string_t* exception);

  cef::Interface<cef_v8handler_t> handler_{this};
  std::shared_ptr<CefJSBridge> bridge_;
};

}  // namespace comp
