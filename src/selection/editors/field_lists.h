#pragma once

// The lists from which the user of an editor picks fields. An item's id is its field number, or 0
// for a table; an indexed field is bold and a subtable italic.

#include "formruntime/dialogs/form_dialog.h"
#include "forms/lists/list_object.h"
#include "storage/structure/field_array.h"

namespace zq {

// In the order of the pop-up menu that offers them.
enum class FieldListMode { kTable = 1, kRelatedTables = 2, kAllTables = 3 };

struct FieldListOptions {
  bool sorted = false;  // by name, unless there are custom titles
  bool withoutSubfields = false;
  bool withoutBlobs = false;
  // Leaves out what is invisible, and goes by the custom titles.
  bool asUserSees = false;
};

// Without `fields` every table is listed.
void FillEditorFieldList(const FieldArray* fields, FieldListMode mode,
                         const FieldListOptions& options, ListObject& list);

// The items of one table, with the fields of its subtables below them.
ListItemChain FillTableFieldList(const FieldArray& fields, const FieldListOptions& options);
// The same, and a relation field has the fields of its related table below it. Each table and each
// subtable is listed once.
ListItemChain FillFieldHierList(const FieldArray& fields, const FieldListOptions& options);
inline void FillRelatedFieldList(const FieldArray& fields, const FieldListOptions& options,
                                 ListObject& list) {
  FillEditorFieldList(&fields, FieldListMode::kRelatedTables, options, list);
}

// The field for which an item of these lists stands; empty for a table.
FieldLocation FieldOfListItem(const ListItem& item);

// Relations to invisible tables do not count.
int CountRelatedFields(const FieldArray& fields);

void SetupListKindPopup(DialogRecord& dialog, std::string_view name, FieldListMode mode);

}  // namespace zq
