// The browser process's end of the process messages: what it sends goes to
// a render process, what it reads came from one (the table:
// common/bridge_messages.h).
#pragma once

#include "client/browser/common/process_message.h"

namespace comp {

using BrowserProcessEnd = bridge::ProcessEnd<PID_BROWSER>;

}  // namespace comp
