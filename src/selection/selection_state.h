#pragma once

#include <list>
#include <map>

#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/sort/sort.h"

// What the selection code keeps for each process. Not for use outside this folder.

namespace zq {

// In both lists the newest entry comes first.
struct NamedCollections {
  std::list<NamedSet> sets;
  std::list<NamedSelection> selections;
};
inline NamedCollections gInterprocessCollections;

struct TableSortOrder {
  std::vector<SortCriterion> criteria;
  bool used = false;  // a sort has had them, so the next one starts afresh
};

struct SelectionProcessState {
  std::map<int, TableSelection> selections;
  std::map<int, TableSortOrder> sortOrders;
  NamedCollections collections;
};
SelectionProcessState& SelectionState();

// Shows the failure of a selection's paging file, if there is one, and gives it back.
Error ReportPagingError(Error error);

}  // namespace zq
