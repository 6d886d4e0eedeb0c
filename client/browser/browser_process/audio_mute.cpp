/*
 * Wraps the wanted mute state in a SetAudioMuted bridge message and returns Send's answer.
 */
#include "client/browser/browser_process/audio_mute.h"

#include "client/browser/browser_process/process_messages.h"

namespace comp {

bool SendAudioMuted(cef_browser_t* browser, bool muted) {
  return BrowserProcessEnd::Send<bridge::SetAudioMuted>(browser, {muted});
}

}  // namespace comp
