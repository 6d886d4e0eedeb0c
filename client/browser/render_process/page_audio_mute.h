// The mute of a page's sound, used while the game window is inactive. This
// engine's host has no audio mute, so the page's media elements and audio
// contexts are muted inside the page: the browser half sends the wanted state
// to the render process, whose half keeps it per browser and runs the page
// script in every frame, and in every new context before the page does.
#pragma once

#include <map>
#include <string>

#include "client/browser/cef/capi.h"

namespace comp {

// ---- Browser half ----
// Sends "SetAudioMuted" to the browser's render process.
bool SendAudioMuted(cef_browser_t* browser, bool muted);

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
