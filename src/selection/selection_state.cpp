/*
 * Gives access to the selection state of the current process and clears it, along with this
 * process's traces in the collections that processes share. Those collections themselves are
 * emptied through the closing hook.
 */
#include "selection/selection_state.h"

#include "foundation/memory/handles.h"
#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

const DatabaseHookRegistration kHooks({.closing = ReleaseInterprocessSelections});

}  // namespace

SelectionProcessState& SelectionState() { return gCurrentProcess->State<SelectionProcessState>(); }

Error ReportPagingError(Error error) {
  if (!error) return kNoErr;
  ReportLanguageError(ErrorClassIndex::kSelectionFile, error);
  return RecordLayerError(error);
}

void DiscardTransactionKeys() {
  IndexState().transactionKeys.clear();
  // The numbers of the transaction's records mean nothing any more.
  for (NamedCollections* collections : {&SelectionState().collections, &gInterprocessCollections}) {
    // Shared sets can hold parts of several processes, so only the current one's is erased.
    for (NamedSet& set : collections->sets) set.transactionParts.erase(CurrentProcessNumber());
  }
  for (auto& [table, selection] : SelectionState().selections) {
    if (selection.marks) selection.marks->transaction = {};
  }
}

// The transaction's parts go first: shared sets outlive this process's state and would otherwise
// keep entries under its number.
void ReleaseSelectionState() {
  DiscardTransactionKeys();
  SelectionState() = {};
}

void ReleaseInterprocessSelections() { gInterprocessCollections = {}; }

}  // namespace zq
