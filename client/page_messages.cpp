#include "client/page_messages.h"

#include "client/text_conversion.h"
#include "kit/comp/toast.h"

namespace client {

static_assert(sizeof(kShowMessageBoxReply) - 1 == 25, "the pages expect 25 characters");

void ShowMessageBox(HWND owner, const std::string& params, const comp::NativeReplyFunction& reply) {
  // A toast that cannot be shown (its description is missing) is reported by
  // the kit; the page still gets its answer.
  (void)comp::Toast::ShowToast(Utf8ToWideStrict(params), comp::Toast::kDefaultDurationMs, owner);
  if (reply) reply(false, kShowMessageBoxReply);
}

}  // namespace client
