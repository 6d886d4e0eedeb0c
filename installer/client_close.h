// Asking the clients of this install to close before their files are swapped.
#pragma once

#include <windows.h>

#include <string>

namespace installer {

struct ClientsClosed {
  int running = 0;  // clients of this install found running
  bool all_ended = true;
};

// Posts the close request to the start window of every process whose image
// is `client_path` (letter case aside) and waits up to `wait_ms` for all of
// them (the engine's helper processes share the image) to end.
ClientsClosed CloseClientsOf(const std::wstring& client_path, DWORD wait_ms);

}  // namespace installer
