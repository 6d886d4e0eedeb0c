// How the installer ends on a fault: quietly, with the fault's code.
#pragma once

namespace installer {

// The top-level exception filter (prints "5", lets the process end with the
// exception code, no crash dialog) and the runtime's invalid-parameter
// handler (prints what it is given and lets the call fail).
void InstallFaultHandlers();

}  // namespace installer
