// The Order By editor: the fields that can be chosen on the left, the criteria on the right.

#include "selection/editors/order_by_editor.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_object.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/form_event.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/list_interaction.h"
#include "language/interpreter.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"
#include "selection/editors/editor_lists.h"
#include "selection/editors/field_lists.h"
#include "selection/editors/formula_editor.h"
#include "selection/editors/order_by_field_list.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr std::string_view kOrderByForm = "Order By";
constexpr std::string_view kFieldList = "tFields";
constexpr std::string_view kCriteriaList = "tSortedFields";
constexpr std::string_view kAddFieldButton = "bOne";
constexpr std::string_view kRemoveButton = "bRemoveOne";
constexpr std::string_view kRemoveAllButton = "bRemoveAll";
constexpr std::string_view kAddFormulaButton = "bAdd";
constexpr std::string_view kEditButton = "bEdit";

constexpr char kDirectionKey = ' ';
constexpr int kRowHeight = 20;
constexpr FieldListOptions kOfferedFields{.sorted = true, .asUserSees = true};

// A field of a subtable has many values for one record, so it cannot order the records either.
bool CanSortBy(const ListItem& item) {
  const FieldLocation field = FieldOfListItem(item);
  return field && field.fields->tableNumber != 0 && IsSortableType(field.Descriptor().type);
}

// Its icon and name in grey, where the pen stands.
void DrawRefusedField(const ListObject& list, const ListItem& item, int row, const Rect& rect) {
  const Point pen = TbxGetPen();
  DrawIconRef(item.icon, {pen.h, rect.top + (list.rowHeight - GetIconRefSize(item.icon).v) / 2},
              false);
  TbxRGBForeColor(LookColours().greyText);
  TbxMoveTo({ListRowTextLeft(list, row), pen.v});
  TbxDrawText(item.text);
}

// The fields that cannot be sorted by are listed all the same, greyed, so that the user sees that
// they exist; a subtable still opens to show its fields.
void GreyRefusedFields(const ListItemChain& items) {
  for (const ListItemPtr& item : items) {
    if (!CanSortBy(*item)) item->drawProc = DrawRefusedField;
    GreyRefusedFields(item->Children());
  }
}

class OrderByDialog : public DialogObject {
 public:
  explicit OrderByDialog(int table) : DialogObject(kOrderByForm), table_(table), criteria_(table) {}
  // The form must let go of the lists before they are destroyed.
  ~OrderByDialog() override { Close(); }

 private:
  void BeforeOpen() override { BindOrderByLists(); }
  void AfterOpen() override { ResetOrderByButtons(); }
  int32_t ItemHit(int, DialogPass& pass) override { return OrderByItemHit(pass); }
  bool FilterEvent(const DialogFilterEvent& event) override {
    OrderByEventFilter(event);
    return DialogObject::FilterEvent(event);
  }

  void BindOrderByLists() {
    FillRelatedFieldList(*TableFields(table_), kOfferedFields, fields_);
    GreyRefusedFields(fields_.items);
    for (ListObject* list : {&fields_, &criteria_.Rows()}) {
      list->dialogStyle = false;
      list->minRowHeight = kRowHeight;
      list->selectedRow = std::min(1, list->RowCount());
    }
    ShowLists();
  }

  void ResetOrderByButtons() {
    SetDialogObjectHidden(kAddFormulaButton, NameKind::kVariable, true);
    SetDialogObjectHidden(kEditButton, NameKind::kVariable, true);
    EnableButtons();
  }

  int32_t OrderByItemHit(const DialogPass& pass) {
    if (pass.ended) return pass.Accepted();
    if (std::exchange(editPending_, false) || pass.Is(kEditButton)) {
      EditSelectedCriterion();
    } else if (pass.Is(kAddFieldButton)) {
      // What is typed next looks for another field, and does not go on from the one just added.
      gListTypeAheadText.clear();
      AddSelectedField(kAppendItem);
      if (const ListItem* next = NextListItem(fields_)) SelectListItem(fields_, *next);
    } else if (pass.Is(kRemoveButton)) {
      criteria_.Remove(SelectedRow());
    } else if (pass.Is(kRemoveAllButton)) {
      criteria_.Clear();
    } else if (pass.Is(kAddFormulaButton)) {
      AddFormula();
    } else {
      return 0;
    }
    ShowChanges();
    return 0;
  }

  void OrderByEventFilter(const DialogFilterEvent& event) {
    if (const auto request = FilterDialogEvent(event, kFieldList, kCriteriaList)) {
      // A double click on a relation field shows or hides the related fields.
      const ListItem* field = CurrentListItem(fields_);
      if (event.event == FormEvent::kDoubleClicked && field && field->HasChildren()) return;
      request->fromTarget ? criteria_.Move(SelectedRow(), request->item)
                          : AddSelectedField(request->item);
      ShowChanges();
    } else if (const int row = RowToReverse(event)) {
      criteria_.ToggleDirection(row);
      ShowChanges();
    } else if (event.event == FormEvent::kDoubleClicked) {
      editPending_ = NameEquals(event.objectName, kCriteriaList);
    }
  }

  // By a click on its icon that has not become a drag, or by the key. Else 0.
  int RowToReverse(const DialogFilterEvent& event) {
    const bool acts =
        event.event == FormEvent::kClicked || event.event == FormEvent::kDoubleClicked;
    if (!acts || !NameEquals(event.objectName, kCriteriaList) || Record().drop.pending) return 0;
    if (event.record.IsKey()) return event.record.Character() == kDirectionKey ? SelectedRow() : 0;
    return criteria_.DirectionRowAt(Record().window->ToLocal(event.record.where));
  }

  void AddSelectedField(int row) {
    const ListItem* item = CurrentListItem(fields_);
    if (!item || !CanSortBy(*item)) return TbxSysBeep();
    const FieldLocation field = FieldOfListItem(*item);
    Insert({.field = int16_t(field.field), .table = int16_t(field.fields->tableNumber)}, row);
  }

  void AddFormula() {
    if (std::optional<TokenizedCode> code = EditFormula({}, table_)) {
      Insert(CriterionFromCode(std::move(*code)), kAppendItem);
    }
  }

  void EditSelectedCriterion() {
    const int row = SelectedRow();
    if (!criteria_.At(row)) return;
    const SortCriterion before = *criteria_.At(row);
    std::optional<TokenizedCode> code = EditFormula(CodeFromCriterion(before), table_);
    if (!code) return;
    SortCriterion edited = CriterionFromCode(std::move(*code));
    edited.ascending = before.ascending;
    criteria_.Remove(row);
    if (!Insert(std::move(edited), row)) Insert(before, row);
  }

  bool Insert(SortCriterion criterion, int row) {
    const bool added = criteria_.Insert(std::move(criterion), row);
    if (!added) TbxSysBeep();
    return added;
  }

  int SelectedRow() { return criteria_.Rows().selectedRow; }

  void ShowChanges() {
    const ScopedDialogUpdate update(Record());
    ShowLists();
    EnableButtons();
  }

  void ShowLists() {
    SetDialogLong(Record(), kFieldList, fields_.id);
    SetDialogLong(Record(), kCriteriaList, criteria_.Rows().id);
  }

  void EnableButtons() {
    const bool selected = criteria_.At(SelectedRow()) != nullptr;
    EnableDialogObjects(kEditButton, selected);
    EnableDialogObjects(kRemoveButton, selected);
    EnableDialogObjects(kRemoveAllButton, criteria_.Count() > 0);
  }

  static_assert(kAppendItem == kMoveRowToEnd && kDeleteItem == kMoveRowAway);

  int table_;
  ListObject fields_;
  OrderByFieldList criteria_;
  bool editPending_ = false;  // the formula editor must not open in the midst of an event
};

}  // namespace

bool OpenOrderByEditor(int table) {
  return IsTableNumber(table) && OrderByDialog(table).OpenAndRunDialog() != 0;
}

}  // namespace zq
