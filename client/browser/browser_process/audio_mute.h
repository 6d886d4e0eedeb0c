// The mute of a page's sound, used while the game window is inactive: the
// browser half, which sends the wanted state to the page's render process
// (the page side: render_process/page_audio_mute.h).
#pragma once

#include "client/browser/cef/capi.h"

namespace comp {

// Sends "SetAudioMuted" to the browser's render process.
bool SendAudioMuted(cef_browser_t* browser, bool muted);

}  // namespace comp
