#pragma once

namespace zq {

// Asks for verify, verify and repair, or rebuild, and runs the choice.
void OperationDialog();

// Whether the user wants a data file that did not open properly to be rebuilt.
bool ConfirmDialog();

}  // namespace zq
