/*
 * Keeps a table's sort criteria and the list rows that show them in step. The criteria are changed
 * directly in what SortCriteria returns, so an edit counts at once. Rows hold no data: each draws
 * the criterion that has its number, so both must have the same count, and a change of order
 * touches the criteria alone. Two functions at the end turn a criterion into code and back.
 */
#include "selection/editors/order_by_field_list.h"

#include "language/interpreter.h"
#include "language/tokens/syntax_drawing.h"
#include "language/values/display_names.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/text_drawing.h"
#include "selection/editors/editor_lists.h"
#include "shell/appearance/clipped_drawing.h"

namespace zq {
namespace {

constexpr IconRef kAscendingIcon = 652;
constexpr IconRef kDescendingIcon = 653;
constexpr int kDirectionWidth = 16;
constexpr int kDirectionMargin = 5;

// A row that ends at 200 has its icon area from 179 to 195, over the whole height of the row.
Rect DirectionArea(const Rect& row) {
  const int right = row.right - kDirectionMargin;
  return {row.top, right - kDirectionWidth, row.bottom, right};
}

}  // namespace

OrderByFieldList::OrderByFieldList(int table) : table_(table), criteria_(SortCriteria(table)) {
  for (int row = 1; row <= Count(); ++row) AddListItem(rows_, NewRow());
  RebuildListRows(rows_);
}

// Rows count from 1 and the vector from 0. The pointer holds only until the criteria next change.
const SortCriterion* OrderByFieldList::At(int row) const {
  return row >= 1 && row <= Count() ? &criteria_[row - 1] : nullptr;
}

int OrderByFieldList::FindField(int table, int field) const {
  for (int row = 1; row <= Count(); ++row) {
    const SortCriterion& each = *At(row);
    // Tables are compared through TableOf, so in the list of table 3 a criterion with table 0
    // matches table 3.
    if (!each.formula && TableOf(each) == table && each.field == field) return row;
  }
  return 0;
}

bool OrderByFieldList::Insert(SortCriterion criterion, int row) {
  if (!criterion.formula) {
    const FieldLocation field = LocateField(TableOf(criterion), criterion.field, {});
    if (!field || !IsSortableType(field.Descriptor().type)) return false;
    // This comes before the check for a full list, so a field already there can still be selected.
    // Its direction stays as it was.
    if (const int existing = FindField(TableOf(criterion), criterion.field)) {
      return SelectListItem(rows_, *rows_.ItemAt(existing));
    }
  }
  if (criteria_.size() >= kMaxSortCriteria) return false;
  if (!At(row)) row = Count() + 1;
  criteria_.insert(criteria_.begin() + (row - 1), std::move(criterion));
  // The new row may go at the end wherever the criterion went, because the rows are alike.
  AddListItem(rows_, NewRow());
  RebuildListRows(rows_);
  return SelectListItem(rows_, *rows_.ItemAt(row));
}

void OrderByFieldList::Move(int from, int to) {
  if (to == kMoveRowAway) return Remove(from);
  if (!At(to)) to = Count() + 1;
  if (!At(from)) return;
  // Taking the criterion out moves those after it up by one: from 2 to before 5 puts it in row 4.
  if (to > from) --to;
  SortCriterion moved = std::move(criteria_[from - 1]);
  criteria_.erase(criteria_.begin() + (from - 1));
  criteria_.insert(criteria_.begin() + (to - 1), std::move(moved));
  SelectListItem(rows_, *rows_.ItemAt(to));
}

void OrderByFieldList::Remove(int row) {
  if (!At(row)) return;
  criteria_.erase(criteria_.begin() + row - 1);
  RemoveListRow(rows_, row);
}

void OrderByFieldList::Clear() {
  criteria_.clear();
  ClearListItems(rows_);
  RebuildListRows(rows_);
  rows_.selectedRow = 0;
}

void OrderByFieldList::ToggleDirection(int row) {
  if (At(row)) criteria_[row - 1].ascending = !At(row)->ascending;
}

int OrderByFieldList::DirectionRowAt(Point point) {
  const std::optional<ListRowPlace> place = ListRowAtPoint(rows_, point.v);
  return place && DirectionArea(place->rect).Contains(point) ? place->row : 0;
}

int OrderByFieldList::TableOf(const SortCriterion& criterion) const {
  return criterion.table ? criterion.table : table_;
}

// The rows are all alike: each draws the criterion that has its number.
ListItem OrderByFieldList::NewRow() const {
  // The row keeps a pointer to this object, which therefore must not move while the list exists.
  return {.drawProc = [this](const ListObject&, const ListItem&, int row, const Rect& rect) {
    DrawOrderByRow(row, rect);
  }};
}

void OrderByFieldList::DrawOrderByRow(int row, const Rect& rect) const {
  const SortCriterion* criterion = At(row);
  if (!criterion) return;
  const Rect area = DirectionArea(rect);
  if (criterion->formula) {
    // Token by token, in the faces and colours of their syntax classes, cut at the margin.
    const ScopedColours colours;
    const ScopedTextState text;
    const ScopedClipWithin clip(Rect{rect.top, rect.left, rect.bottom, area.left - kDirectionMargin});
    DrawTokenizedLine(*criterion->formula, TableFields(table_));
  } else if (const FieldLocation field = LocateField(TableOf(*criterion), criterion->field, {})) {
    if (field.Descriptor().IsIndexed()) TbxTextFace(kFaceBold);
    // The text stops 5 short of the icon area: in a row from 0 to 200 it has 174.
    DrawTruncatedText(FieldPathName(*field.fields, field.field),
                      area.left - rect.left - kDirectionMargin);
  }

  const IconRef icon = criterion->ascending ? kAscendingIcon : kDescendingIcon;
  const Point size = GetIconRefSize(icon);
  DrawIconRef(icon, area.Centre() - Point{size.h / 2, size.v / 2});
}

SortCriterion CriterionFromCode(TokenizedCode code) {
  size_t offset = 0;
  const Token first = ReadToken(code, offset);
  // The second read goes on from the offset the first one left, so a field followed by anything
  // else stays a formula.
  if (first.kind == TokenKind::kField && first.field.subfields.empty() &&
      ReadToken(code, offset).kind == TokenKind::kEndOfLine) {
    return {.field = first.field.field, .table = first.field.table};
  }
  return {.formula = std::move(code)};
}

TokenizedCode CodeFromCriterion(const SortCriterion& criterion) {
  if (criterion.formula) return *criterion.formula;
  TokenizedCode code;
  // An empty line has room for one field.
  IgnoreError(AppendTokenToCode(
      code, {.kind = TokenKind::kField, .field = {criterion.table, criterion.field}}));
  return code;
}

}  // namespace zq
