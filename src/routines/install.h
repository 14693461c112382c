#pragma once

// The built-in routines of the language, a file a theme. Each theme puts its implementations in
// the routine table (InstallRoutine); InstallRoutines installs every theme. The program does it
// at start-up with the other seams, and so do the tools and the tests' fixtures.

namespace zq {

void InstallRoutines();

// Values and the language's own data.
void InstallArrayRoutines();        // arrays, and arrays that routines fill with lists
void InstallDeclarationRoutines();  // variable kinds
void InstallTextRoutines();
void InstallNumberRoutines();
void InstallDateRoutines();
void InstallCharacterSetRoutines();
void InstallBlobRoutines();
void InstallListRoutines();
void InstallInternalRoutines();  // the operators and assignments that the evaluator calls
void InstallProcessRoutines();   // processes, and the variables of other processes

// The user's data.
void InstallRecordRoutines();  // tables, fields, records, pointers
void InstallSelectionRoutines();
void InstallSetRoutines();
void InstallUserRoutines();
void InstallRecordCommandRoutines();
void InstallQueryRoutines();
void InstallSortRoutines();
void InstallRelationRoutines();

// Forms, windows and the user.
void InstallApplicationRoutines();  // the process's windows and handlers, OK, quitting
void InstallWindowRoutines();
void InstallFormObjectRoutines();
void InstallClipboardRoutines();
void InstallEventRoutines();
void InstallEntryRoutines();
void InstallRunningFormRoutines();
void InstallFormEventRoutines();
void InstallSubrecordRoutines();
void InstallMessageRoutines();

// Files and devices outside the database.
void InstallChannelRoutines();
void InstallVariableDocumentRoutines();
void InstallResourceFileRoutines();
void InstallPictureLibraryRoutines();
void InstallSystemRoutines();
void InstallDocumentRoutines();
void InstallAccountingRoutines();

// Charts.
void InstallChartRoutines();

// What the plug-in packages may ask of the program.
void InstallPackageServices();

}  // namespace zq
