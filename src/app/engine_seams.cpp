#include "app/engine_seams.h"

#include "chartengine/commands/command_table.h"
#include "formruntime/dialogs/font_size_dialog.h"
#include "formruntime/views/popup_helper.h"
#include "language/interpreter/plugin_routines.h"
#include "language/tokens/method_table.h"
#include "language/values/variables.h"
#include "routines/install.h"
#include "selection/editors/order_by_editor.h"
#include "selection/record_upkeep.h"
#include "selection/sort/sort.h"
#include "shell/desktop/print_dialog.h"
#include "platform/ui/text_edit.h"
#include "shell/plugins/plugin_packages.h"
#include "storage/access/name_rules.h"
#include "storage/dialogs/dialog_questions.h"
#include "storage/open/storage_questions.h"

namespace zq {

void InstallEngineSeams() {
  gDialogQuestions = &DialogQuestions();
  gEditSortOrder = OpenOrderByEditor;
  views::gAskForFontSize = ChooseFontSizeDialog;
  gRecordUpkeep = SelectionRecordUpkeep();
  gRecordUpkeep.publishOK = PublishOKVariable;
  TbxSetPrintDialogCustomizer(CustomizePrintDialog);
  InstallRoutines();
  InstallChartEngine();
  gPackageRegistered = RegisterLoadedPackage;
  InstallStartupHooks();
}

// The font-information hook is installed later, with the settings (InstallFontInfoHook).
void InstallStartupHooks() {
  // Words in texts being edited are those of names.
  TbxSetWordBreak(IsWordCharacter);
}

}  // namespace zq
