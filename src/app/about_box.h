#pragma once

namespace zq {

// Names the program, and lists the open database's tables with their records and the user's rights.
// Does nothing without a database, or while it is showing.
void ShowAboutBox();

}  // namespace zq
