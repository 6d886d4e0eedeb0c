// The event handler's fixed policies, apart from the engine types.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/browser/cef/string.h"
#include "client/browser/common/bridge_messages.h"

namespace comp {

// Storage quota granted without asking: 20 MiB.
constexpr int64_t kMaxGrantedQuota = 20 * 1024 * 1024;
bool IsQuotaGranted(int64_t requested_bytes);

// What the handler answers the engine for a message of that kind.
bool BrowserMessageAnswer(BrowserMessage kind);

// Context-menu type flags of the engine.
constexpr int kMenuTypePage = 1 << 0;
constexpr int kMenuTypeFrame = 1 << 1;
constexpr int kMenuTypeSelection = 1 << 4;
constexpr int kMenuTypeEditable = 1 << 5;
// Without a delegate, page and frame menus are emptied so none is shown.
bool ShouldClearContextMenu(int type_flags, int item_count);

// Navigations are redirected to their new address by these requests only
// (sub-resources of a page are not navigations).
bool IsNavigationResource(int resource_type);

// Whether a popup's target is loaded into the current browser. `delegate`
// is the delegate's answer, or kNone without a delegate. Only http: and
// https: targets: a load from the browser side runs in the top page's origin
// whoever asked for it, so javascript:, file:, the engine's own pages and
// other schemes would reach what the opener could not.
enum class PopupDelegate { kNone, kDeclines, kAccepts };
bool ShouldLoadPopupInPlace(bool has_current_browser, cef::Utf16View target,
                            PopupDelegate delegate);
bool IsWebAddress(cef::Utf16View address);
// The engine's page-source view ("view-source:", any case): never shown in
// any window, it would copy the live page (the game's token) to the screen.
bool IsViewSourceAddress(cef::Utf16View address);

}  // namespace comp
