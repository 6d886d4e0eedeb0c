// The render process's end of the process messages: what it sends goes to
// the browser process, what it reads came from there (the table:
// common/bridge_messages.h).
#pragma once

#include "client/browser/common/process_message.h"

namespace comp {

using RenderProcessEnd = bridge::ProcessEnd<PID_RENDERER>;

}  // namespace comp
