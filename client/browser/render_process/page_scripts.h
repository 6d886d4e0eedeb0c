// The script of the bridge's extension (the mute's own: page_audio_mute.h).
#pragma once

#include <string>

namespace comp {

// Name under which the bridge's extension is registered.
inline constexpr char kBridgeExtensionName[] = "v8/extern";
// The extension's code: declares the native functions `call` and
// `register` and gives every page the object ClientWebInstance.
const std::string& BridgeExtensionScript();

}  // namespace comp
