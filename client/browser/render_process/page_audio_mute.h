// The render half of the page mute (the browser half, which sends the wanted
// state: browser_process/audio_mute.h). This engine's host has no audio mute,
// so the page's media elements and audio contexts are muted inside the page:
// the state is kept per browser and the page script runs in every frame, and
// in every new context before the page does.
#pragma once

#include <map>
#include <string>

#include "client/browser/cef/capi.h"

namespace comp {

// ---- Render half (render main thread) ----
class PageAudioMute {
 public:
  // Installs the script in a new context with the browser's state, so that
  // sound started before a later mute is known to the mute.
  void OnContextCreated(cef_browser_t* browser, cef_v8context_t* context);
  // "SetAudioMuted": the state is kept for the browser and applied to each
  // of its frames.
  void OnSetAudioMuted(cef_browser_t* browser, cef_list_value_t* args);

 private:
  std::map<int, bool> muted_browsers_;
};

// ---- Page script ----
// Mutes (or unmutes) every media element and AudioContext of the page it
// runs in, including ones the page creates later, and restores on unmute
// only what it muted itself. Run in every frame's context.
std::string PageAudioMuteScript(bool muted);

}  // namespace comp
