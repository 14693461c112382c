#pragma once

#include "storage/structure/structure.h"

// Loading from StructureInUse().structureResFile. Each loader has reported the failure that it
// returns.

namespace zq {

// gTableAccess and gTableNames. kErrOpenRefused, after an alert, for another version's structure.
Error LoadStructureTableList();
// gTableFormEntries, with the fields of every table.
Error LoadTableFieldArrays();
// Takes the form lists anew from the current structure file, after it has been changed for a copy.
Error ReloadFormLists();
// StructureInUse().methodTable.
Error LoadTableInfoList();
// StructureInUse().menuBars. Menus in the older form are converted first.
Error LoadMenuBarList();

}  // namespace zq
