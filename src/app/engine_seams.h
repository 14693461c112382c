#pragma once

// Lends the floors below what only the floors above have: the dialogs through which the storage
// asks its questions and the sort asks for its order, and the selections that stand on the
// storage's tables; and fills the language's routine table. The program does it at start-up, and so do
// the tools and the tests' fixtures. Doing it again changes nothing.

namespace zq {

void InstallEngineSeams();
// Makes texts being edited take their words as names do. InstallEngineSeams does it too.
void InstallStartupHooks();

}  // namespace zq
