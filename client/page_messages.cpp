#include "client/page_messages.h"

#include "client/browser/browser_process/cef_control_base.h"
#include "client/weak_window.h"
#include "kit/comp/toast.h"
#include "platform/text/utf.h"

namespace client {

static_assert(sizeof(kShowMessageBoxReply) - 1 == 25, "the pages expect 25 characters");

void ShowMessageBox(HWND owner, const std::string& params, const comp::NativeReplyFunction& reply) {
  // One toast at a time: a page calling in a loop must not open a window per
  // call. A toast of another window is left to close by itself.
  static WeakWindow<comp::Toast> shown;
  // Text that is not valid UTF-8 is shown as empty, never half-decoded.
  const std::wstring text =
      platform::IsValidUtf8(params) ? platform::Utf8ToWide(params) : std::wstring();
  comp::Toast* toast = shown.get();
  if (toast && GetWindow(toast->GetHWND(), GW_OWNER) == owner) {
    toast->ReplaceContent(text);
  } else if ((toast = comp::Toast::ShowToast(text, comp::Toast::kDefaultDurationMs, owner))) {
    shown = WeakWindow<comp::Toast>(toast);
  }
  // A toast that cannot be shown (its description is missing) is reported by
  // the kit; the page still gets its answer.
  if (reply) reply(false, kShowMessageBoxReply);
}

void RegisterShowMessageBox(comp::CefControlBase* control, const base::SupportWeakCallback& window,
                            HWND owner) {
  control->RegisterNativeFunction(
      L"ShowMessageBox",
      window.ToWeakCallback([owner](const std::string& params, comp::NativeReplyFunction reply) {
        ShowMessageBox(owner, params, reply);
      }),
      false);
}

}  // namespace client
