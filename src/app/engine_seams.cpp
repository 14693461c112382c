#include "app/engine_seams.h"

#include "routines/install.h"
#include "selection/editors/order_by_editor.h"
#include "selection/records/selection.h"
#include "selection/sort/sort.h"
#include "storage/dialogs/dialog_questions.h"
#include "storage/open/storage_questions.h"
#include "storage/records/table_descriptor.h"

namespace zq {

void InstallEngineSeams() {
  gDialogQuestions = &DialogQuestions();
  gEditSortOrder = OpenOrderByEditor;
  gSelectionHooks = {.releaseOfProcess = ReleaseSelectionState,
                     .pageOutLong = PageOutLongSelections};
  InstallRoutines();
}

}  // namespace zq
