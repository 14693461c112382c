#pragma once

#include "selection/search/search.h"
#include "selection/search/search_request.h"

namespace zq {

struct SearchEditorOptions {
  bool byForm = false;
  bool discard = false;      // the caller keeps no criteria for the next call
  bool webRows = false;      // the six rows of a process that serves web requests
  bool inSelection = false;  // the caller asked for a search in the selection
};

// Gets criteria for the table, from the caller or from the user, and runs the search. Sets the
// process's OK flag: 1 when the search ran to its end, 0 when the user cancelled or stopped it.
void RunSearchEditor(int table, CallerCriteria& caller, const SearchEditorOptions& options = {});

// The dialogs, which leave the request's lines and its execute flag set as the user left them.
// The first answers whether the user chose to search in the selection.
bool SetupSearchForm(SearchRequest& request, bool inSelection);
void SetupSearchFieldLists(SearchRequest& request);

}  // namespace zq
