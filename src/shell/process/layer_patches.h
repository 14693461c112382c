#pragma once

// Code everywhere calls the layer's event, window and menu routines as if it were alone. The
// patches make those calls mind the processes.

namespace zq {

// Also starts the routing of input, and gives the windows that exist to the user process.
void InstallToolboxPatches();
void RemoveToolboxPatches();

// What is left of a process once it has ended: its windows and its events.
void ForgetEndedProcess(int number);

}  // namespace zq
