// The browser half of the page-native bridge: native functions registered on
// the UI thread and looked up on the engine's threads, calls of page
// functions.
#include "client/browser/common/cef_js_bridge.h"

#include <utility>

#include "client/browser/browser_process/process_messages.h"
#include "client/browser/cef/thread.h"
#include "client/browser/common/bridge_rules.h"
#include "kit/base/thread_manager.h"

namespace comp {

using base::kUiThread;

// An empty function is refused. Without an owner the function is filed under kAnyBrowser, the
// entry a lookup falls back to when the calling browser has none of its own.
bool CefJSBridge::RegisterNativeFunction(const cef::String& name, NativeFunction function,
                                         cef_browser_t* owner) {
  KIT_CHECK_ON_THREAD(kUiThread);
  if (!function) return false;
  const int64_t owner_id = owner ? owner->get_identifier(owner) : kAnyBrowser;
  std::lock_guard<std::mutex> lock(native_mutex_);
  return native_functions_.Register(KeyOf(name, owner_id), std::move(function));
}

// True means the function was posted to kUiThread, not that it has run. When no function is found,
// the page still gets an error reply, so its callback is answered either way.
bool CefJSBridge::ExecuteNativeFunction(const cef::String& name, const cef::String& params,
                                        int32_t page_callback_id, cef_browser_t* browser) {
  CEF_CHECK_ON(TID_UI);
  if (!browser) return false;
  // Copied out under the lock, because the pointer found belongs to the registry and a later
  // registration could change what it points to.
  NativeFunction function;
  {
    std::lock_guard<std::mutex> lock(native_mutex_);
    // Just the name part of the key is used; the 0 is a filler, and the browser's id goes into the
    // lookup separately.
    const std::u16string key = KeyOf(name, 0).name;
    if (const NativeFunction* found =
            native_functions_.FindOwnThenAny(key, browser->get_identifier(browser))) {
      function = *found;
    }
  }
  // The reply may run long after this call returns, so it holds its own reference to the browser.
  auto target = cef::Ref<cef_browser_t>::Retain(browser);
  auto reply = [target, page_callback_id](bool has_error, const std::string& result) {
    BrowserProcessEnd::Send<bridge::ExecuteJsCallback>(
        target.get(), {page_callback_id, has_error, cef::String::FromUtf8(result)});
  };
  if (!function) {
    reply(true, std::string(kFunctionMissingResult));
    return false;
  }
  std::string params_utf8 = params.ToUtf8();
  base::ThreadManager::PostTask(kUiThread,
                                [function, params_utf8, reply] { function(params_utf8, reply); });
  return true;
}

// Take removes the entry, so a second result with the same id finds nothing and a callback runs at
// most once.
bool CefJSBridge::ExecuteNativeCallback(int32_t native_callback_id, const cef::String& result) {
  std::optional<PageFunctionCallback> callback;
  {
    std::lock_guard<std::mutex> lock(native_mutex_);
    callback = native_callbacks_.Take(native_callback_id);
  }
  if (callback && *callback) {
    std::string text = result.ToUtf8();
    base::ThreadManager::PostTask(kUiThread, [cb = std::move(*callback), text] { cb(text); });
  }
  return false;
}

// The callback is stored before the message goes out, so that even a very quick result finds it.
// Without an id nothing is sent. Any negative frame id travels as -1.
bool CefJSBridge::CallJSFunction(const cef::String& name, const std::string& params_json,
                                 cef_browser_t* browser, int64_t frame_id,
                                 PageFunctionCallback callback) {
  if (!browser) return false;
  std::optional<int32_t> id;
  {
    std::lock_guard<std::mutex> lock(native_mutex_);
    id = native_callbacks_.Add(std::move(callback));
  }
  if (!id) return false;
  const bool sent = BrowserProcessEnd::Send<bridge::CallJsFunction>(
      browser, {name, cef::String::FromUtf8(params_json), *id,
                frame_id < 0 ? -1 : static_cast<int>(frame_id)});
  if (!sent) {
    std::lock_guard<std::mutex> lock(native_mutex_);
    native_callbacks_.Take(*id);  // no result can come for it
  }
  return sent;
}

size_t CefJSBridge::PendingNativeCallbacks() const {
  std::lock_guard<std::mutex> lock(native_mutex_);
  return native_callbacks_.Size();
}

}  // namespace comp
