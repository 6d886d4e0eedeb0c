// Scripts the browser component runs inside pages.
#pragma once

#include <string>

namespace comp {

// Name under which the bridge's extension is registered.
inline constexpr char kBridgeExtensionName[] = "v8/extern";
// The extension's code: declares the native functions `call` and
// `register` and gives every page the object ClientWebInstance.
const std::string& BridgeExtensionScript();

// Mutes (or unmutes) every media element and AudioContext of the page it
// runs in, including ones the page creates later, and restores on unmute
// only what it muted itself. Run in every frame's context.
std::string PageAudioMuteScript(bool muted);

}  // namespace comp
