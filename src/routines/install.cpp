/*
 * Fills the routine table by calling the install function of each theme, in the order in which the
 * header declares them. The numbers and handlers are chosen in those functions, as
 * InstallFormObjectRoutines does for form objects.
 */
#include "routines/install.h"

namespace zq {

// A new theme needs its call here as well as its declaration; declared alone, it leaves its
// routines out of the table.
void InstallRoutines() {
  InstallArrayRoutines();
  InstallDeclarationRoutines();
  InstallTextRoutines();
  InstallNumberRoutines();
  InstallDateRoutines();
  InstallCharacterSetRoutines();
  InstallBlobRoutines();
  InstallListRoutines();
  InstallInternalRoutines();
  InstallProcessRoutines();
  InstallRecordRoutines();
  InstallSelectionRoutines();
  InstallSetRoutines();
  InstallUserRoutines();
  InstallRecordCommandRoutines();
  InstallQueryRoutines();
  InstallSortRoutines();
  InstallRelationRoutines();
  InstallApplicationRoutines();
  InstallWindowRoutines();
  InstallFormObjectRoutines();
  InstallClipboardRoutines();
  InstallEventRoutines();
  InstallEntryRoutines();
  InstallRunningFormRoutines();
  InstallFormEventRoutines();
  InstallSubrecordRoutines();
  InstallMessageRoutines();
  InstallChannelRoutines();
  InstallVariableDocumentRoutines();
  InstallResourceFileRoutines();
  InstallPictureLibraryRoutines();
  InstallSystemRoutines();
  InstallDocumentRoutines();
  InstallAccountingRoutines();
  InstallChartRoutines();
  InstallPackageServices();
}

}  // namespace zq
