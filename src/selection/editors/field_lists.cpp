/*
 * Builds the trees of tables, fields and subfields that the editors list, and leads from an item
 * back to its field. FillEditorFieldList chooses between all tables, one table and a table with
 * its relations. In each case ListedFields decides which fields appear and NewFieldItem makes
 * their items. FieldOfListItem reads the kind, id and reference that NewFieldItem sets, so these
 * must change together.
 */
#include "selection/editors/field_lists.h"

#include <algorithm>
#include <set>

#include "formruntime/dialogs/dialog_variables.h"
#include "language/values/display_names.h"
#include "storage/structure/custom_titles.h"

namespace zq {
namespace {

constexpr IconRef kTableIcon = 500;
constexpr IconRef kFirstFieldIcon = 1150;  // plus the field's type
constexpr int16_t kListModeNames = 868;

// An item's reference is its table's number, but for a subfield its subtable's resource id.
enum ItemKind : uint16_t { kTableItem, kFieldItem, kSubfieldItem };

// The fields of the table that a field relates to, or null without a usable relation. An invisible
// target table counts as none, whatever the options say.
const FieldArray* RelatedFields(const FieldDescriptor& field) {
  if (field.IsSubtable() || field.type == FieldType::kPicture || field.type == FieldType::kBlob) {
    return nullptr;
  }
  const FieldLocation target = LocateField(field.relatedTable, field.relatedField, {});
  return target && !gTableAccess.tables[field.relatedTable].invisible ? target.fields : nullptr;
}

// Once custom titles are in use, a table without a record of its own is left out. Subtables, whose
// table number is 0, are not subject to this.
bool IsLeftOutByTitles(const FieldArray& fields) {
  return HasCustomTitles() && fields.tableNumber != 0 && !FindTitleRecord(fields);
}

std::vector<FieldTitle> ListedFields(const FieldArray& fields, const FieldListOptions& options) {
  std::vector<FieldTitle> listed;
  const TitleRecord* titles = options.asUserSees ? FindTitleRecord(fields) : nullptr;
  if (titles && titles->fields) {
    // A copy, so the filter below leaves the title record as it is. Titles bring their own names
    // and order; without them the fields come in the order of the structure.
    listed = *titles->fields;
  } else {
    for (int field = 1; field <= fields.Count(); ++field) {
      listed.push_back({fields[field].name, field});
    }
  }
  std::erase_if(listed, [&](const FieldTitle& entry) {
    // Comes first because a title may name a field that the structure lacks, and the tests after
    // it index by that number.
    return !fields.Has(entry.field) ||
           (options.asUserSees && fields[entry.field].Has(kFieldInvisible)) ||
           (options.withoutBlobs && fields[entry.field].type == FieldType::kBlob);
  });
  return listed;
}

ListItemPtr NewFieldItem(const FieldArray& fields, const FieldTitle& entry) {
  const FieldDescriptor& field = fields[entry.field];
  const bool inTable = fields.tableNumber != 0;
  ListItem item{.text = Str255(entry.title),
                .kind = inTable ? kFieldItem : kSubfieldItem,
                .id = entry.field,
                .reference = inTable ? fields.tableNumber : fields.resourceId,
                .icon = kFirstFieldIcon + static_cast<IconRef>(field.type)};
  if (field.IsIndexed()) item.style = kFaceBold;
  if (field.IsSubtable()) {
    item.text = Str255(InTableBrackets(entry.title));
    // Replaces the bold of an indexed field rather than adding to it.
    item.style = kFaceItalic;
  }
  return std::make_shared<ListItem>(std::move(item));
}

void SortIfAsked(ListItemChain& items, const FieldListOptions& options) {
  // Custom titles keep their own order even when sorting is asked for.
  if (options.sorted && !HasCustomTitles()) SortListItems(items, ListOrder::kAscending);
}

// Relations may go round in circles, so an array that has been listed gives no items again.
ListItemChain RelatedFieldItems(const FieldArray& fields, const FieldListOptions& options,
                                std::set<const FieldArray*>& visited) {
  ListItemChain items;
  // The set covers the whole tree, not just the path down to here: if two fields relate to the
  // same table, the first shows its fields and the second has no children.
  if (!visited.insert(&fields).second) return items;
  if (options.asUserSees && IsLeftOutByTitles(fields)) return items;
  for (const FieldTitle& entry : ListedFields(fields, options)) {
    // The reference is to the item behind the shared pointer, so it stays valid while the chain
    // grows.
    ListItem& item = *items.emplace_back(NewFieldItem(fields, entry));
    const FieldArray* below = RelatedFields(fields[entry.field]);
    // A relation goes before a subtable, which is looked for just when there is no relation.
    if (!below && !options.withoutSubfields) below = fields.Subtable(entry.field);
    if (below) item.ownChildren = RelatedFieldItems(*below, options, visited);
  }
  return items;
}

ListItemChain TableItems(const FieldListOptions& options) {
  ListItemChain items;
  for (int table = 1; table <= TableCount(); ++table) {
    const FieldArray& fields = *TableFields(table);
    if (options.asUserSees && (gTableAccess.tables[table].invisible || IsLeftOutByTitles(fields))) {
      continue;
    }
    items.push_back(
        std::make_shared<ListItem>(ListItem{.text = Str255(GetTableDisplayName(fields)),
                                            .kind = kTableItem,
                                            .reference = table,
                                            .icon = kTableIcon,
                                            .ownChildren = FillTableFieldList(fields, options)}));
  }
  SortIfAsked(items, options);
  return items;
}

// Subtables have no table number, so each table's fields are searched for the resource id. Null
// when none has it.
FieldArray* FindSubtableByResource(int resourceId) {
  FieldArray* found = nullptr;
  for (int table = 1; table <= TableCount() && !found; ++table) {
    ForEachField(*TableFields(table), [&](FieldArray& fields, int) {
      if (fields.tableNumber == 0 && fields.resourceId == resourceId) found = &fields;
    });
  }
  return found;
}

}  // namespace

void FillEditorFieldList(const FieldArray* fields, FieldListMode mode,
                         const FieldListOptions& options, ListObject& list) {
  ClearListItems(list);
  // Without a table to start from, all tables are listed whatever the mode.
  if (!fields || mode == FieldListMode::kAllTables) {
    list.items = TableItems(options);
  } else if (mode == FieldListMode::kRelatedTables) {
    list.items = FillFieldHierList(*fields, options);
  } else {
    list.items = FillTableFieldList(*fields, options);
  }
  // The rows still have to be made from the new items.
  RebuildListRows(list);
}

// Descends into subtables but not along relations, so it needs no record of what was visited.
ListItemChain FillTableFieldList(const FieldArray& fields, const FieldListOptions& options) {
  ListItemChain items;
  for (const FieldTitle& entry : ListedFields(fields, options)) {
    ListItem& item = *items.emplace_back(NewFieldItem(fields, entry));
    const FieldArray* subtable = options.withoutSubfields ? nullptr : fields.Subtable(entry.field);
    if (subtable) item.ownChildren = FillTableFieldList(*subtable, options);
  }
  SortIfAsked(items, options);
  return items;
}

ListItemChain FillFieldHierList(const FieldArray& fields, const FieldListOptions& options) {
  // Starts empty for each call, so one list does not cut another short.
  std::set<const FieldArray*> visited;
  ListItemChain items = RelatedFieldItems(fields, options, visited);
  SortIfAsked(items, options);
  return items;
}

FieldLocation FieldOfListItem(const ListItem& item) {
  FieldArray* fields = item.kind == kSubfieldItem ? FindSubtableByResource(item.reference)
                                                  : TableFields(item.reference);
  // An item whose table, subtable or field cannot be found gives an empty location.
  return fields && fields->Has(item.id) ? FieldLocation{fields, item.id} : FieldLocation{};
}

int CountRelatedFields(const FieldArray& fields) {
  // RelatedFields serves as the test itself: a non-null pointer counts as true.
  return int(std::count_if(fields.begin(), fields.end(), RelatedFields));
}

void SetupListKindPopup(DialogRecord& dialog, std::string_view name, FieldListMode mode) {
  FillDialogArrayFromStringList(dialog, name, kListModeNames);
  // The mode's number is the popup's choice, so the string list and FieldListMode must keep the
  // same order.
  SetDialogLong(dialog, name, static_cast<int32_t>(mode));
}

}  // namespace zq
