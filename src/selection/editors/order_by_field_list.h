#pragma once

#include <optional>
#include <vector>

#include "forms/lists/list_object.h"
#include "selection/sort/sort.h"

namespace zq {

// The sort criteria of a table, edited in place, and a list that shows a row for each. A row that
// has been added or moved is the selected one.
class OrderByFieldList : Pinned {
 public:
  explicit OrderByFieldList(int table);

  ListObject& Rows() { return rows_; }
  int Count() const { return int(criteria_.size()); }
  const SortCriterion* At(int row) const;
  // The row of the criterion on that field, or 0.
  int FindField(int table, int field) const;

  // Before that row, or at the end when there is no such row. False when the list is full or
  // records cannot be sorted by the field. A field that is in the list already is only selected.
  bool Insert(SortCriterion criterion, int row);
  // As MoveListRow does.
  void Move(int from, int to);
  void Remove(int row);
  void Clear();
  void ToggleDirection(int row);

  // The row whose direction icon is under the point, in window coordinates; else 0.
  int DirectionRowAt(Point point);

 private:
  int TableOf(const SortCriterion& criterion) const;
  ListItem NewRow() const;
  void DrawOrderByRow(int row, const Rect& rect) const;

  int table_;
  std::vector<SortCriterion>& criteria_;
  ListObject rows_;
};

// Code that is no more than one field of a table gives a criterion on that field.
SortCriterion CriterionFromCode(TokenizedCode code);
TokenizedCode CodeFromCriterion(const SortCriterion& criterion);

}  // namespace zq
