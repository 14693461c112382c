// The search editor: the lines of a search, one at a time in the entry objects at the top and all
// of them in the four columns below, and the six-row form of a process that serves web requests.

#include "selection/editors/search_editor.h"

#include <ranges>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_object.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/record_entry.h"
#include "forms/lists/choice_lists.h"
#include "foundation/resources/indexed_strings.h"
#include "language/values/display_names.h"
#include "language/values/variables.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menus.h"
#include "selection/editors/field_lists.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/reporting/progress.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr std::string_view kSearchForm = "Search Form";
constexpr std::string_view kWebSearchForm = "Search On Web";

constexpr std::string_view kListKind = "tListKind";
constexpr std::string_view kFieldList = "lfields";
constexpr std::string_view kComparatorList = "lcomp";
constexpr std::string_view kConjunction = "llogic";
constexpr std::string_view kValueEntry = "rechval";
constexpr std::string_view kChoiceEntry = "enumrechval";
constexpr std::string_view kTrueRadio = "xboolrechval1";
constexpr std::string_view kFalseRadio = "xboolrechval2";
constexpr std::string_view kFieldColumn = "sfields";
constexpr std::string_view kConjunctionColumn = "slogic";
constexpr std::string_view kComparatorColumn = "scomp";
constexpr std::string_view kValueColumn = "sval";
constexpr std::string_view kSearchInSelection = "bOK2";

// In this list and the next, the string for value n has the number n + 1: comparator 3 is string
// 4, and the value 0 has string 1.
constexpr int16_t kComparatorNames = 37;
constexpr int16_t kConjunctionNames = 38;
constexpr int16_t kWebConjunctionNames = 408;
constexpr StringItem kSavePrompt{31, 1};
constexpr int kComparatorCount = 8;
constexpr int kWebRows = 6;
constexpr size_t kChoiceTextLength = 36;
constexpr char kReturnCharacter = 13;
constexpr int kRowHeight = 20;

// Held for the whole program, as the user left it.
FieldListMode gSearchListMode = FieldListMode::kTable;

// Null when the line names no field or the structure does not have it. A table of 0 in the line
// stands for the table being searched, which the caller passes.
const FieldDescriptor* LineField(const CriteriaLine& line, int table) {
  if (!NamesField(line)) return nullptr;
  const FieldLocation location =
      LocateField(line.table ? line.table : table, line.field, line.subfields);
  return location ? &location.Descriptor() : nullptr;
}

// Edits the lines of the caller's request directly, so they keep their changes after a cancel too;
// only `execute` tells the two apart. The entry objects show the selected line and are not tied to
// it: StoreCriterionLine must run before the selection moves, or what was typed is lost.
// RefreshCriteriaList and FillCriterionLine then bring the columns and the entry objects up to
// date from the request.
class SearchEditorDialog : public DialogObject {
 public:
  explicit SearchEditorDialog(SearchRequest& request, bool inSelection)
      : DialogObject(kSearchForm), request_(request), inSelection_(inSelection) {}
  // The form was given the ids of the two lists, so it is closed while these members still exist.
  ~SearchEditorDialog() override { Close(); }

  bool SearchInSelection() const { return searchInSelection_; }

 private:
  void BeforeOpen() override {
    for (ListObject* list : {&fields_, &comparators_}) {
      list->dialogStyle = false;
      list->minRowHeight = kRowHeight;
    }
    FillEditorFieldList(TableFields(request_.table), gSearchListMode, {}, fields_);
    for (int comparator = 1; comparator <= kComparatorCount; ++comparator) {
      // The id is the comparator's own value, which TakeComparator casts back and
      // FillCriterionLine looks up.
      AddListItem(comparators_,
                  {.text = GetIndexedString({kComparatorNames, int16_t(comparator + 1)}),
                   .id = comparator,
                   .enabled = true});
    }
  }

  void AfterOpen() override {
    SetupListKindPopup(Record(), kListKind, gSearchListMode);
    SetDialogLong(Record(), kFieldList, fields_.id);
    SetDialogLong(Record(), kComparatorList, comparators_.id);
    ClearDialogTextArray(Record(), kConjunction);
    // Element n of the pop-up is conjunction n, so its value can be cast directly. The value 0 is
    // not offered here.
    for (int conjunction = 1; conjunction <= 3; ++conjunction) {
      SetDialogTextElement(
          Record(), kConjunction, conjunction,
          GetIndexedString({kConjunctionNames, int16_t(conjunction + 1)}).ToString());
    }
    // With the plain button off, a search limited to the selection cannot be accepted as one of
    // the whole table by that button.
    if (inSelection_) EnableDialogObjects("bOK", false);
    RefreshCriteriaList();
    FillCriterionLine();
  }

  // The commands that change lines fall through to the common refresh at the end. Those that
  // return early either do their own refresh or must leave the entry objects alone.
  int32_t ItemHit(int, DialogPass& pass) override {
    // The Return that went on to the next line is not the default button's.
    if (std::exchange(returnTaken_, false) && pass.ended && !pass.cancelled) {
      // The key has done its work in SearchObjectEvent, so the dialog goes on. A cancel is let
      // through even when the flag was set.
      pass.ended = false;
      return 0;
    }
    if (pass.ended) {
      searchInSelection_ = pass.Is(kSearchInSelection);
      // The last value typed may not have been stored yet, as no other command need have followed
      // it.
      StoreCriterionLine();
      request_.execute = !pass.cancelled;
      return pass.Accepted();
    }
    if (pass.Is(kListKind)) {
      // The clamp keeps the cast within the enum: 0 becomes 1, the single table. Returning without
      // FillCriterionLine keeps a value that is typed but not yet stored.
      gSearchListMode = FieldListMode(std::clamp(GetDialogLong(Record(), kListKind), 1, 3));
      FillEditorFieldList(TableFields(request_.table), gSearchListMode, {}, fields_);
      SetDialogLong(Record(), kFieldList, fields_.id);
      return 0;
    }
    // The comma lets a void handler run before the 0 is returned. These three handlers refresh
    // what they change.
    if (pass.Is(kFieldList)) return TakeField(), 0;
    if (pass.Is(kComparatorList)) return TakeComparator(), 0;
    if (pass.Is(kConjunction)) return TakeConjunction(), 0;
    if (pass.Is(kTrueRadio) || pass.Is(kFalseRadio) || pass.Is(kChoiceEntry)) {
      StoreCriterionLine();
    } else if (pass.Is("bClearAll")) {
      request_.Clear();
    } else if (pass.Is("badd")) {
      // Stored first, while the entry objects still belong to the line that is selected now.
      StoreCriterionLine();
      request_.Append();
    } else if (pass.Is("bins")) {
      StoreCriterionLine();
      request_.Insert();
    } else if (pass.Is("bdel")) {
      // Nothing is stored here, since the typed value belongs to the line that goes.
      request_.DeleteSelected();
    } else if (pass.Is("bload")) {
      StoreCriterionLine();
      LoadCriteria();
    } else if (pass.Is("bsave")) {
      // The file is written from the lines and not from the entry objects, so the typed value has
      // to be in its line first.
      StoreCriterionLine();
      SaveCriteria();
    } else if (const int row = ClickedColumnRow(pass)) {
      // The store goes by `selected`, so the other order would write the old line's value into the
      // clicked one.
      StoreCriterionLine();
      request_.selected = row;
    } else {
      return 0;
    }
    // Columns first, then the entry objects, both from the request as the command left it.
    RefreshCriteriaList();
    FillCriterionLine();
    return 0;
  }

  bool FilterEvent(const DialogFilterEvent& event) override {
    SearchObjectEvent(event);
    return DialogObject::FilterEvent(event);
  }

  // Return in the value goes on to the next line, or to a new one after the last.
  void SearchObjectEvent(const DialogFilterEvent& event) {
    if (event.record.what == kMouseDown ||
        (event.record.IsKey() && event.record.Character() != kReturnCharacter)) {
      // A later click or another key ends the wait for the default button. If the flag stayed set,
      // the next acceptance of the dialog would be swallowed.
      returnTaken_ = false;
    }
    const bool inValue =
        NameEquals(event.objectName, kValueEntry) || NameEquals(event.objectName, kChoiceEntry);
    if (inValue && !movingOn_ && event.event == FormEvent::kLosingFocus && event.record.IsKey() &&
        event.record.Character() == kReturnCharacter) {
      // Moving the focus away makes the entry lose it once more, for the same key.
      const ScopedValue once(movingOn_, true);
      // Tells ItemHit that this Return is used up, in case the same key also ends the dialog.
      returnTaken_ = true;
      StoreCriterionLine();
      if (request_.selected >= static_cast<int>(request_.lines.size())) {
        request_.Append();
      } else {
        ++request_.selected;
      }
      const ScopedDialogUpdate update(Record());
      RefreshCriteriaList();
      FillCriterionLine();
      // Last, since this is the step that takes the focus from the value, and by now the line has
      // been stored and the next one shown.
      GotoDialogObject(Record(), kFieldList);
    }
  }

  // The row clicked in whichever column was hit, or 0 when it was none of them or the click gave
  // no existing line. ItemHit relies on 0 to mean that nothing was chosen.
  int ClickedColumnRow(const DialogPass& pass) {
    for (const std::string_view column :
         {kFieldColumn, kConjunctionColumn, kComparatorColumn, kValueColumn}) {
      if (!pass.Is(column)) continue;
      const int row = GetDialogLong(Record(), column);
      return row >= 1 && row <= static_cast<int>(request_.lines.size()) ? row : 0;
    }
    return 0;
  }

  void TakeField() {
    CriteriaLine* line = request_.Selected();
    const ListItem* item = CurrentListItem(fields_);
    if (!line || !item) return;
    const FieldLocation field = FieldOfListItem(*item);
    // An item that stands for a table has no field, and a subtable has no value to compare, so
    // both leave the line alone.
    if (!field || field.Descriptor().IsSubtable()) return;
    line->subfields.clear();
    // The fields of a subtable have table number 0. They need the path that leads to them from a
    // real table, which the other branch finds.
    if (field.fields->tableNumber != 0) {
      line->field = int16_t(field.field);
      // The searched table is written as 0: in a search of table 3, a field of table 3 gets 0 and
      // one of table 5 gets 5.
      line->table =
          int16_t(field.fields->tableNumber == request_.table ? 0 : field.fields->tableNumber);
    } else {
      const std::vector<KeyPath> paths = PathsToField(*field.fields, field.field);
      if (paths.empty()) return;
      // Where several paths lead to the field, the first one is taken.
      line->field = int16_t(paths.front().field);
      line->table = int16_t(paths.front().table == request_.table ? 0 : paths.front().table);
      line->subfields.assign(paths.front().subfields.begin(), paths.front().subfields.end());
    }
    const FieldType type = field.Descriptor().type;
    // A value of another type cannot be compared with the new field, so it starts again from empty
    // text. One of the same type is kept.
    if (line->value.type != type) line->value = TextToCriterionValue("", type);
    // Comparator 0 means that none has been chosen yet; one chosen earlier survives a change of
    // field.
    if (line->comparator == Comparator{0}) line->comparator = Comparator::kEqual;
    RefreshCriteriaList();
    FillCriterionLine();
    GotoDialogObject(Record(), kComparatorList);
  }

  void TakeComparator() {
    CriteriaLine* line = request_.Selected();
    const ListItem* item = CurrentListItem(comparators_);
    if (!line || !item) return;
    line->comparator = Comparator(item->id);
    RefreshCriteriaList();
    const FieldDescriptor* field = LineField(*line, request_.table);
    // The focus goes to the object that FillCriterionLine shows for this kind of field, tested in
    // the same order: Boolean before choices. A line without a field has the plain entry.
    GotoDialogObject(Record(), !field                               ? kValueEntry
                               : field->type == FieldType::kBoolean ? kTrueRadio
                               : HasChoices(*field)                 ? kChoiceEntry
                                                                    : kValueEntry);
  }

  void TakeConjunction() {
    CriteriaLine* line = request_.Selected();
    if (!line) return;
    // The columns alone are refreshed, because filling the entry objects again would wipe out a
    // value not yet stored.
    line->conjunction = Conjunction(std::clamp(GetDialogLong(Record(), kConjunction), 1, 3));
    RefreshCriteriaList();
  }

  // The flag alone is not enough: the field must also name a list, as 0 stands for none.
  static bool HasChoices(const FieldDescriptor& field) {
    return field.Has(kFieldHasChoiceList) && field.choiceList != 0;
  }

  // The entry objects into the selected line.
  void StoreCriterionLine() {
    CriteriaLine* line = request_.Selected();
    const FieldDescriptor* field = line ? LineField(*line, request_.table) : nullptr;
    // Without a field there is no type to convert the text to, so what was typed is not kept.
    if (!field) return;
    if (field->type == FieldType::kBoolean) {
      // One radio button is enough to read, because FillCriterionLine sets the two as opposites.
      line->value = FieldValue::Boolean(GetDialogLong(Record(), kTrueRadio) != 0);
    } else {
      const std::string_view entry = HasChoices(*field) ? kChoiceEntry : kValueEntry;
      // Must read the same object that FillCriterionLine shows for the field; the other one may
      // hold the text of an earlier line.
      line->value = TextToCriterionValue(GetDialogText(Record(), entry).ToString(), field->type);
    }
    RefreshCriteriaList();
  }

  std::string ValueText(const CriteriaLine& line) {
    const FieldDescriptor* field = LineField(line, request_.table);
    return field ? CriterionValueToText(line.value, field->type) : "";
  }

  void RefreshCriteriaList() {
    for (const std::string_view column :
         {kFieldColumn, kConjunctionColumn, kComparatorColumn, kValueColumn}) {
      // Emptied first, so that no rows stay behind at the bottom when there are fewer lines than
      // before.
      ClearDialogTextArray(Record(), column);
    }
    int row = 0;
    for (const CriteriaLine& line : request_.lines) {
      ++row;
      // A line without a field still gets its row, with an empty name, so that row numbers and
      // line numbers agree.
      const std::string name =
          NamesField(line)
              ? FieldNameForQuery({.table = line.table ? line.table : int16_t(request_.table),
                                   .field = line.field,
                                   .subfields = line.subfields},
                                  TableFields(request_.table))
              : "";
      SetDialogTextElement(Record(), kFieldColumn, row, name);
      SetDialogTextElement(
          Record(), kConjunctionColumn, row,
          GetIndexedString({kConjunctionNames, int16_t(int(line.conjunction) + 1)}).ToString());
      SetDialogTextElement(
          Record(), kComparatorColumn, row,
          GetIndexedString({kComparatorNames, int16_t(int(line.comparator) + 1)}).ToString());
      SetDialogTextElement(Record(), kValueColumn, row, ValueText(line));
    }
    for (const std::string_view column :
         {kFieldColumn, kConjunctionColumn, kComparatorColumn, kValueColumn}) {
      // The four columns are separate objects that act as one list, so each is set to the same
      // row.
      SetDialogLong(Record(), column, request_.selected);
    }
  }

  // The selected line in the entry objects, or empty ones when there is none.
  void FillCriterionLine() {
    const CriteriaLine* line = request_.Selected();
    const FieldDescriptor* field = line ? LineField(*line, request_.table) : nullptr;
    // The two flags are never both true, so just one of the radio pair, the choices and the plain
    // entry is shown.
    const bool boolean = field && field->type == FieldType::kBoolean;
    const bool choices = field && !boolean && HasChoices(*field);
    ShowNamedObjects(Record(), kTrueRadio, boolean);
    ShowNamedObjects(Record(), kFalseRadio, boolean);
    ShowNamedObjects(Record(), kChoiceEntry, choices);
    ShowNamedObjects(Record(), kValueEntry, !boolean && !choices);
    SetDialogText(Record(), kValueEntry, line ? ValueText(*line) : "");
    if (boolean) {
      SetDialogLong(Record(), kTrueRadio, line->value.number != 0);
      SetDialogLong(Record(), kFalseRadio, line->value.number == 0);
    }
    if (choices) FillChoices(*field, ValueText(*line));
    // A conjunction of 0 is shown as 1, the first the pop-up has. The line keeps its 0 until the
    // user picks one.
    SetDialogLong(Record(), kConjunction, line ? std::max(1, int(line->conjunction)) : 1);
    const ListItem* comparator =
        line ? FindListItemById(comparators_, int(line->comparator)) : nullptr;
    // A comparator that is not in the list, such as 0, shows row 1 without changing the line. The
    // casts give both branches the same type.
    comparator ? (void)SelectListItem(comparators_, *comparator)
               : (void)(comparators_.selectedRow = 1);
    // Both selections are made before the list ids are handed to the form below.
    SelectLineField(line);
    SetDialogLong(Record(), kComparatorList, comparators_.id);
    SetDialogLong(Record(), kFieldList, fields_.id);
  }

  void SelectLineField(const CriteriaLine* line) {
    const FieldLocation location =
        line && NamesField(*line)
            ? LocateField(line->table ? line->table : request_.table, line->field, line->subfields)
            : FieldLocation{};
    const ListItem* item =
        location ? FindListItem(fields_,
                                [&](const ListItem& each) {
                                  const FieldLocation of = FieldOfListItem(each);
                                  // The number alone would not do, as field 2 exists in many
                                  // tables; the field array must be the same one too.
                                  return of.fields == location.fields && of.field == location.field;
                                })
                 : nullptr;
    // The item may lie inside a closed table, hence the expansion. If the present list mode does
    // not offer the field, row 1 is selected and the line stays as it is.
    item ? (void)SelectListItem(fields_, *item, ExpandItem::kYes) : (void)(fields_.selectedRow = 1);
  }

  // Fills the choices afresh for each line shown, since two lines may have different lists. Only
  // the top level of the list is offered.
  void FillChoices(const FieldDescriptor& field, const std::string& value) {
    ListObject choices;
    IgnoreError(LoadChoiceListIntoList(field.choiceList, choices, ListSettings::kSkip));
    ClearDialogTextArray(Record(), kChoiceEntry);
    int element = 0, chosen = 0;
    for (const ListItemPtr& item : choices.items) {
      const std::string text = item->text.ToString().substr(0, kChoiceTextLength);
      SetDialogTextElement(Record(), kChoiceEntry, ++element, text);
      // The comparison uses the shortened text, as that is what the entry gives back when the line
      // is stored. With no match `chosen` stays 0.
      if (text == value) chosen = element;
    }
    SetDialogLong(Record(), kChoiceEntry, chosen);
  }

  void LoadCriteria() {
    const FileReply reply = TbxSFGetFile("", std::array{kCriteriaFileType});
    // A cancelled file dialog leaves the lines and the selection untouched.
    if (!reply.good) return;
    Result<std::vector<CriteriaLine>> lines =
        LoadCriteriaFile({reply.name, reply.volume}, request_.table);
    // A file that fails to load leaves the lines as they were.
    if (!lines) return;
    request_.lines = std::move(*lines);
    // The old selection may lie beyond the end of the new lines. An empty file selects 0, which is
    // no line.
    request_.selected = request_.lines.empty() ? 0 : 1;
  }

  void SaveCriteria() {
    SetDialogFileType(kCriteriaFileType);
    const FileReply reply = TbxSFPutFile(GetIndexedString(kSavePrompt).ToString(), "");
    if (reply.good) IgnoreError(SaveCriteriaFile({reply.name, reply.volume}, request_.lines));
  }

  // Belongs to the caller and must outlive the dialog.
  SearchRequest& request_;
  bool inSelection_;
  bool searchInSelection_ = false;
  bool movingOn_ = false;
  // Set by SearchObjectEvent and used up by the next ItemHit.
  bool returnTaken_ = false;
  ListObject fields_;
  ListObject comparators_;
};

}  // namespace

bool SetupSearchForm(SearchRequest& request, bool inSelection) {
  SearchEditorDialog dialog(request, inSelection);
  // 0 also covers a form that never opened, where ItemHit had no chance to set `execute`.
  if (dialog.OpenAndRunDialog() == 0) request.execute = false;
  return dialog.SearchInSelection();
}

void SetupSearchFieldLists(SearchRequest& request) {
  const FieldArray* fields = TableFields(request.table);
  FormDialog dialog;
  if (!fields) return;
  // Maps a place in the field pop-ups to a field number. If field 2 is a picture, the list is 1,
  // 3, ... and the second choice means field 3.
  std::vector<int> numbers;
  ClearDialogTextArray(dialog, "fieldx");
  for (int field = 1; field <= fields->Count(); ++field) {
    const FieldDescriptor& descriptor = (*fields)[field];
    using enum FieldType;
    if (descriptor.IsSubtable() || descriptor.type == kPicture || descriptor.type == kBlob ||
        descriptor.Has(kFieldInvisible)) {
      continue;
    }
    numbers.push_back(field);
    SetDialogTextElement(dialog, "fieldx", int(numbers.size()), descriptor.name.ToString());
  }
  // Each row has its own objects, named by a number at the end, from "field1" to "field6". The
  // field names are gathered once and copied to each.
  for (int row = 1; row <= kWebRows; ++row) {
    const std::string n = std::to_string(row);
    SetDialogArray(dialog, "field" + n, GetDialogArray(dialog, "fieldx"));
    ClearDialogTextArray(dialog, "comp" + n);
    for (int comparator = 1; comparator <= kComparatorCount; ++comparator) {
      SetDialogTextElement(
          dialog, "comp" + n, comparator,
          GetIndexedString({kComparatorNames, int16_t(comparator + 1)}).ToString());
    }
    FillDialogArrayFromStringList(dialog, "logic" + n, kWebConjunctionNames);
  }
  if (!OpenDialog(dialog, kWebSearchForm)) return;
  const DialogPass pass = RunDialogToEnd(dialog);
  request.execute = pass.Accepted();
  if (!request.execute) return;
  // The old lines are dropped only now, so that a cancelled form leaves them as they were.
  request.lines.clear();
  for (int row = 1; row <= kWebRows; ++row) {
    const std::string n = std::to_string(row);
    const int choice = GetDialogLong(dialog, "field" + n);
    // The comparators' pop-up starts at "equal", so the choice is the comparator itself.
    const int comparator = GetDialogLong(dialog, "comp" + n);
    // A row in which no field was chosen gives no line, so the lines can be fewer than the rows.
    if (choice < 1 || choice > int(numbers.size()) || comparator < 1) continue;
    const int field = numbers[choice - 1];
    // The table is left at 0, meaning the searched one, as only its fields were offered. The
    // conjunction pop-up counts from 1 and the enum from 0 here: choice 1 gives 0 and choice 4
    // gives 3.
    request.lines.push_back(
        {.conjunction = Conjunction(std::clamp(GetDialogLong(dialog, "logic" + n) - 1, 0, 3)),
         .field = int16_t(field),
         .comparator = Comparator(std::min(comparator, kComparatorCount)),
         .value = TextToCriterionValue(GetDialogText(dialog, "val" + n).ToString(),
                                       (*fields)[field].type)});
  }
  CloseDialog(dialog);
}

namespace {

// A truth value decides before the text does. An empty text gives a default slot, so that an entry
// left blank is not taken for a search for empty text.
QuerySlot QuerySlotOf(const PreparedFieldText& typed) {
  if (typed.truth) return {*typed.truth ? QuerySlot::Kind::kTrue : QuerySlot::Kind::kFalse};
  if (typed.text.empty()) return {};
  return {QuerySlot::Kind::kText, typed.text};
}

// The table's input form, filled in as a query, gives the lines. The caller's last criteria go.
void SearchByForm(SearchRequest& request, CallerCriteria& caller) {
  if (caller.count < 0) caller = {};
  request.lines.clear();
  request.selected = 0;
  const std::optional<std::vector<PreparedFieldText>> typed = RunQueryEntry(request.table);
  // No answer from the entry means that the search is off, and the lines are already empty by
  // then.
  request.execute = typed.has_value();
  if (!typed) return;
  std::vector<QuerySlot> slots;
  // One slot for each entry, in the same order, blank ones included.
  std::ranges::transform(*typed, std::back_inserter(slots), QuerySlotOf);
  BuildCriteriaTable(request, slots);
}


// While the editor runs, the menus of the bar allow only what makes sense beside it: in the first,
// items 1 and 7 are off, 3 to 6 on, and 9 off unless it searches by form; the second menu and
// those in places 4 to 8 are off whole. At the end each item and menu has the state it had, so
// that nothing that was off before comes on.
class SearchEditorMenus : Pinned {
 public:
  explicit SearchEditorMenus(bool byForm) {
    const std::vector<Menu*> menus = TbxGetMenuBar().Menus();
    // Places count from 1 as on the bar. A bar with fewer menus gives null, and the callers skip
    // that place.
    const auto at = [&](size_t place) { return place <= menus.size() ? menus[place - 1] : nullptr; };
    if (Menu* first = at(1)) {
      Set(*first, 1, false);
      Set(*first, 7, false);
      for (int item = 3; item <= 6; ++item) Set(*first, item, true);
      if (!byForm) Set(*first, 9, false);
    }
    for (const size_t place : {2, 4, 5, 6, 7, 8}) {
      if (Menu* menu = at(place)) Set(*menu, kWholeMenu, false);
    }
    StampDeferredUpdate();
  }

  ~SearchEditorMenus() {
    // Backwards, so that an item set more than once ends with the state saved first.
    for (const Saved& saved : std::views::reverse(saved_)) {
      // Looked up by id, because the menu may have gone while the editor ran.
      if (Menu* menu = FindById<Menu>(saved.menu)) {
        SetMenuItemEnabled(menu, saved.item, saved.enabled);
      }
    }
    StampDeferredUpdate();
  }

 private:
  static constexpr int kWholeMenu = 0;
  struct Saved {
    ObjectId menu;
    int item;
    bool enabled;
  };

  void Set(Menu& menu, int item, bool enabled) {
    // Shorter menus are let pass, with nothing saved for the item they lack. Item 0, the whole
    // menu, always gets through.
    if (item > TbxCountMItems(&menu)) return;
    const bool was = item == kWholeMenu ? menu.enabled : menu.items[item - 1].enabled;
    // The state is saved before the change below; after it, the old one could no longer be read.
    saved_.push_back({menu.reference, item, was});
    SetMenuItemEnabled(&menu, item, enabled);
  }

  std::vector<Saved> saved_;
};

}  // namespace

// Sets up a request, lets the user edit it unless the caller has given criteria, searches, and
// reports through the process's OK value, which is published on each way out.
void RunSearchEditor(int table, CallerCriteria& caller, const SearchEditorOptions& options) {
  // Cleared first, so that a bad table number leaves 0 and not the result of an earlier command.
  gCurrentProcess->okValue = 0;
  if (!IsTableNumber(table)) return PublishOKVariable();
  SearchRequest request = InitSearchRequest(table, caller);
  bool inSelection = options.inSelection;
  // A positive count means that the caller has supplied the criteria, and no form is opened.
  if (caller.count <= 0) {
    // Lives only as long as this block, so the menus are back to their former state before the
    // search runs.
    const SearchEditorMenus menus(options.byForm);
    if (options.byForm) {
      SearchByForm(request, caller);
    } else if (options.webRows) {
      SetupSearchFieldLists(request);
    } else {
      inSelection = SetupSearchForm(request, options.inSelection);
    }
  }
  std::vector<CriteriaLine> lines;
  // Lines without a field are left out of the search but stay in the request, which
  // EndSearchRequest still gets whole.
  std::ranges::copy_if(request.lines, std::back_inserter(lines), NamesField);
  // Reset just before the search, so that an earlier interruption does not turn this result into a
  // failure.
  gOperationInterrupted = false;
  bool searched = false;
  if (request.execute && !lines.empty()) {
    searched = bool(ExecuteSearch(table, std::move(lines), {.inSelection = inSelection}));
  }
  EndSearchRequest(request, caller, options.discard);
  // 1 needs both a search that ran without error and no interruption. A cancel, or lines that name
  // no field, gives 0.
  gCurrentProcess->okValue = searched && !gOperationInterrupted ? 1 : 0;
  PublishOKVariable();
}

}  // namespace zq
