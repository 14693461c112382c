/*
 * Runs the form that creates a chart, then loads the data for the choices made in it.
 * DoGraphCreationDialog builds a CreationDialog, whose Run fills the form, hands event steps to
 * React and, once the user confirms, calls Build. React turns clicks and drops into the kind,
 * style, page and field members. The series themselves stay in the form, in pairs of lists: one
 * shows a text, its partner holds the field number on the same line. Build reads those lists, so
 * the form must still be open then. A change of page or data source empties the axes.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "chart/host/host_services.h"
#include "chartengine/chart_values.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/dialogs/object_dialogs.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/resources/resources.h"
#include "platform/ui/scrap.h"
#include "platform/ui/sound.h"

// The chart wizard: a kind and a style, then a table of the host's database (or the table on the
// clipboard) whose fields the user drops onto the axes. Confirmed, it reads the new chart's data.

namespace zq {
namespace {

// The string list of the wizard's texts; the title and message constants below are positions in
// it.
constexpr ResourceId kDialogMessages = 14512;
constexpr int16_t kFieldsTitle = 17, kIncompleteMessage = 19, kOneXYSeriesMessage = 21;
constexpr int16_t kPagesMenu = 14525;
// Keeps column and row counts within int16_t, the type in which fields and the row count are
// passed on.
constexpr int32_t kLargestClipboardSide = 32766;
// Distinct from 0, which means no field, and from real fields and clipboard columns, which start
// at 1.
constexpr int16_t kFormulaField = -1;  // the field of a series that a formula gives

// Page numbers of the form as HostShowDialogPage takes them. They are not the tab numbers: the
// third tab shows whichever of the pages 3 to 6 the kind uses.
enum CreationPage : int32_t {
  kTypePage = 1,
  kStylePage = 2,
  kPiePage = 3,
  kSeriesPage = 4,
  k3DPage = 5,
  kXYPage = 6
};

// What a kind's button leads to. The position in kCreationKinds is the button: entry 0 is "typeA"
// with picture item "vPict1", so reordering the table also reorders the form.
struct CreationKind {
  int8_t kind;
  int16_t picture;
  // The highest style that survives a switch to this kind. With style 5 chosen, a switch to lines
  // (3) falls back to style 1, while style 2 is kept.
  int16_t keptStyle;
  int32_t page;
};
// The first entry must agree with the initial kind_ and page_, because Prepare turns on "typeA"
// without calling ChooseKind.
constexpr std::array<CreationKind, 12> kCreationKinds{{
    {kChartColumn, 14906, 8, kSeriesPage},
    {kChartLine, 14915, 3, kSeriesPage},
    {kChartPie, 14918, 1, kPiePage},
    {kChartArea, 14900, 1, kSeriesPage},
    {kChartXY, 14930, 2, kXYPage},
    {kChartPicture, 14914, 1, kSeriesPage},
    {kChart3DColumn, 14920, 2, k3DPage},
    {kChart3DLine, 14922, 1, k3DPage},
    {kChart3DArea, 14923, 1, k3DPage},
    {kChartSurface, 14924, 2, k3DPage},
    {kChartTriangle, 14926, 2, k3DPage},
    {kChartSpike, 14928, 2, k3DPage},
}};

// The style pictures of each kind: the first picture and how many styles follow it in turn (XY
// charts show the XY and the circular pictures).
struct KindStyles {
  int8_t kind;
  // How many leading entries of pictures are in use; the rest of the array is zero and is not
  // read.
  int16_t styles;
  std::array<int16_t, 8> pictures;
};
constexpr std::array<KindStyles, 12> kKindStyles{{
    {kChartArea, 6, {14900, 14901, 14902, 14903, 14904, 14905}},
    {kChartColumn, 8, {14906, 14907, 14908, 14909, 14910, 14911, 14912, 14913}},
    {kChartPicture, 1, {14914}},
    {kChartLine, 3, {14915, 14916, 14917}},
    {kChartPie, 1, {14918}},
    {kChartXY, 2, {14930, 14919}},
    {kChart3DColumn, 2, {14920, 14921}},
    {kChart3DLine, 1, {14922}},
    {kChart3DArea, 1, {14923}},
    {kChartSurface, 2, {14924, 14925}},
    {kChartTriangle, 2, {14926, 14927}},
    {kChartSpike, 2, {14928, 14929}},
}};
// Equals the size of KindStyles::pictures, which SetCreationStylePictures indexes up to a kind's
// own style count.
constexpr int kStyleButtons = 8;

// The fields that no axis takes: pictures, booleans, BLOBs and subtables.
constexpr std::array<int16_t, 4> kExcludedFieldTypes{3, 6, 30, 7};

// Dates are not numbers here; the axes that also take dates test for them separately.
bool IsNumberType(int16_t type) {
  return type == int16_t(HostFieldType::kReal) || type == int16_t(HostFieldType::kLongint) ||
         type == int16_t(HostFieldType::kInteger);
}

// The letter of a family's button, from "A" for 1.
int ButtonLetterIndex(std::string_view hit) { return hit.empty() ? 0 : hit.back() - 64; }

// The inverse of ButtonLetterIndex: 2 gives "B", so style 2 belongs to the item "stylB".
std::string Letter(int n) { return std::string(1, char(64 + n)); }

// The clipboard's text when it holds a table: columns of one count, two lines at least.
std::optional<std::string> GetClipboardTable() {
  const std::optional<Bytes> text = ReadScrap("TEXT"_cc);
  if (!text) return std::nullopt;
  const std::string table(text->begin(), text->end());
  int32_t columns = 0, rows = 0;
  if (!MeasureTextTable(columns, rows, table)) return std::nullopt;
  // Two lines are the least that leave one row after Build takes one off the line count.
  if (columns < 1 || columns > kLargestClipboardSide || rows < 2 || rows > kLargestClipboardSide)
    return std::nullopt;
  return table;
}

// One run of the wizard. The members hold the choices while the form is open; Build copies them to
// creation_, except for the merge flags, which React writes there as they are clicked.
class CreationDialog {
 public:
  CreationDialog(ChartArea& area, ChartCreation& creation)
      : area_(area), creation_(creation), run_("ct_GraphCreation", kGraphCreationTitle) {}

  // A form that did not open gives the same answer as a cancelled one. Build comes after the event
  // loop but before run_ is destroyed, which is what closes the form.
  Error Run() {
    if (!run_.IsOpen()) return kChartCancelled;
    Prepare();
    const bool confirmed = run_.Run([&](const HostDialogStep& step) { React(step); });
    if (!confirmed) return kChartCancelled;
    return Build();
  }

 private:
  // Sets the form to match the initial members. The clipboard is read just once, here, so the
  // table offered by "vClip" stays the same however the clipboard changes during the run.
  void Prepare() {
    clipboard_ = GetClipboardTable();
    const HostDialogRef dialog = run_.Ref();
    HostListTables(dialog, "vListT", false);
    // A stored table is used only if it is still among the visible ones. The value -1, which Build
    // stores for a clipboard chart, fails the test and leads to the first visible table, as 0
    // does.
    int32_t line = creation_.table > 0 ? TableToVisibleIndex(creation_.table) : 0;
    if (line == 0) {
      line = 1;
      table_ = MapVisibleTableIndex(1);
    } else {
      table_ = creation_.table;
    }
    run_.SetValue("vListT", line);
    // Needs table_, so it must follow the choice of table above.
    FillFields();
    run_.SetText("vListTitle", TbxGetIndString(kDialogMessages, kFieldsTitle).View());
    run_.SetText("vMessage", TbxGetIndString(kDialogMessages, kIncompleteMessage).View());
    ClearCreationAxes();
    for (size_t i = 0; i < kCreationKinds.size(); ++i)
      HostPutResourceData(dialog, "vPict" + std::to_string(i + 1), kCreationKinds[i].picture);
    HostSetPopupMenu(dialog, "vTab", "STR#", kPagesMenu);
    run_.Enable("vOK", false);
    run_.Enable("vClip", clipboard_.has_value());
    run_.SetValue("typeA", 1);
    run_.SetValue("stylA", 1);
    run_.SetValue("vGCat", creation_.mergeCategories);
    run_.SetValue("vGSer", creation_.mergeSeries);
  }

  // Fills the field list from the current source and clears its selection, so that SelectedField
  // gives 0 until the user picks a line.
  void FillFields() {
    if (useClipboard_ && clipboard_)
      HostFillListFromText(run_.Ref(), "vListF", *clipboard_);
    else
      HostListFields(run_.Ref(), "vListF", table_, false, kExcludedFieldTypes);
    run_.SetValue("vListF", 0);
  }

  // Empties the axis items, both halves of the series list pairs and the field members together,
  // so that no number is left without its text. It does not touch the OK button: callers update
  // that afterwards, or disable it as Prepare does.
  void ClearCreationAxes() {
    const HostDialogRef dialog = run_.Ref();
    for (const char* item : {"vXAxis", "vYAxis", "vZAxis"}) run_.SetText(item, "");
    for (const char* list : {"vListYAxis", "vXAxisLst", "vYAxisLst"}) HostClearList(dialog, list);
    for (const char* values : {"vListYRefs", "vXAxisRefs", "vYAxisRefs"})
      HostClearValueList(dialog, values);
    for (const char* button : {"vDelList", "vDelListX", "vDelListY"}) run_.Enable(button, false);
    categoryField_ = valueField_ = thirdField_ = 0;
  }

  int32_t Lines(const char* list) const { return HostCountListLines(run_.Ref(), list); }

  // Decides from the form's contents, not the field members, whether the page is complete. Each
  // page needs a category in "vXAxis" as well as its own items. On the XY page the two lists must
  // also match: two X lines with one Y line keep OK disabled and the message shown.
  void UpdateCreationOkState() {
    const int32_t selected = run_.Value("vListYAxis");
    run_.Enable("vDelList", selected >= 1 && selected <= Lines("vListYAxis"));
    bool complete = !run_.Text("vXAxis").empty();
    switch (page_) {
      case kPiePage: complete = complete && !run_.Text("vYAxis").empty(); break;
      case kSeriesPage:
        complete = complete && Lines("vListYAxis") >= (kind_ == kChartXY ? 2 : 1);
        break;
      case k3DPage:
        complete = complete && !run_.Text("vYAxis").empty() && !run_.Text("vZAxis").empty();
        break;
      case kXYPage:
        complete = complete && Lines("vXAxisLst") > 0 && Lines("vXAxisLst") == Lines("vYAxisLst");
        break;
      default: complete = false;
    }
    run_.Enable("vOK", complete);
    const bool oneXYSeries = kind_ == kChartXY && Lines("vListYAxis") == 1;
    run_.SetText("vMessage",
                 complete ? ""
                          : TbxGetIndString(kDialogMessages,
                                            oneXYSeries ? kOneXYSeriesMessage : kIncompleteMessage)
                                .View());
  }

  // The field of the selected line of the field list: a table's field, or a clipboard column.
  int16_t SelectedField() const {
    // The line counts only the fields listed, so for a table it is mapped back with the same
    // exclusions that FillFields used. On the clipboard the line is the column number itself.
    const int32_t line = run_.Value("vListF");
    if (line < 1) return 0;
    if (useClipboard_) return int16_t(std::min(line, int32_t(kLargestClipboardSide)));
    // A negative answer becomes 0, which AssignCreationFieldTo ignores; it must not pass for
    // kFormulaField.
    return std::max<int16_t>(MapVisibleFieldIndex(table_, line, kExcludedFieldTypes), 0);
  }

  // Clipboard columns count as real numbers, so each one passes the type tests of the axes.
  int16_t FieldType(int16_t field) const {
    return useClipboard_ ? int16_t(HostFieldType::kReal) : HostGetFieldType(table_, field);
  }

  // The text shown for a field, such as "[Table]Field". If either host call fails the text is
  // empty, and an axis item given it still counts as unfilled.
  std::string FieldText(int16_t field) const {
    if (useClipboard_) return HostGetListItemText(run_.Ref(), "vListF", field).ToString();
    HostTableProperties table;
    HostFieldInfo info;
    if (HostGetTableProperties(table_, table) || HostGetFieldInfo(table_, field, info)) return {};
    return "[" + table.name.ToString() + "]" + info.name.ToString();
  }

  // Puts the field on the axis item; a field that the axis cannot take beeps.
  void AssignCreationFieldTo(std::string_view target, int16_t field) {
    // Covers a drop or double click with no line selected, which arrives as 0; there is no beep.
    if (field < 1) return;
    const int16_t type = FieldType(field);
    const HostDialogRef dialog = run_.Ref();
    if (target == "vXAxis") {
      run_.SetText("vXAxis", FieldText(field));
      categoryField_ = field;
    } else if (target == "vYAxis") {
      // Only a pie restricts this item to numbers. On the 3D page the same item takes a field of
      // any listed type.
      if (page_ == kPiePage && !IsNumberType(type)) return Refuse();
      run_.SetText("vYAxis", FieldText(field));
      valueField_ = field;
    } else if (target == "vZAxis") {
      if (!IsNumberType(type) && type != int16_t(HostFieldType::kDate)) return Refuse();
      run_.SetText("vZAxis", FieldText(field));
      thirdField_ = field;
    } else if (target == "vListYAxis" || target == "vXAxisLst" || target == "vYAxisLst") {
      // Series accept numbers and dates. The test comes before both insertions, so a refused field
      // leaves the list pair unchanged.
      if (!IsNumberType(type) && type != int16_t(HostFieldType::kDate)) return Refuse();
      const std::string list(target);
      const std::string values = target == "vListYAxis"  ? "vListYRefs"
                                 : target == "vXAxisLst" ? "vXAxisRefs"
                                                         : "vYAxisRefs";
      // Text and number are appended together to keep the pair in step. Nothing looks for
      // duplicates: the same field dropped twice gives two series.
      HostInsertListItem(dialog, list, kAppendListLine, FieldText(field));
      HostInsertListValue(dialog, values, kAppendListLine, field);
    } else {
      return;
    }
    UpdateCreationOkState();
  }

  void Refuse() const { TbxSysBeep(); }

  // A double click: the next free axis of the page.
  void AssignCreationField(int16_t field) {
    // The category comes first on every page, so the first double click fills it whatever the
    // kind.
    if (run_.Text("vXAxis").empty()) return AssignCreationFieldTo("vXAxis", field);
    switch (page_) {
      case kSeriesPage: return AssignCreationFieldTo("vListYAxis", field);
      case kXYPage:
        // Alternates between the lists: with both empty the field goes to X, then Y is shorter and
        // takes the next one.
        return AssignCreationFieldTo(
            Lines("vYAxisLst") < Lines("vXAxisLst") ? "vYAxisLst" : "vXAxisLst", field);
      case kPiePage: return AssignCreationFieldTo("vYAxis", field);
      case k3DPage:
        // Once both items are filled, further double clicks replace the field on "vZAxis".
        return AssignCreationFieldTo(run_.Text("vYAxis").empty() ? "vYAxis" : "vZAxis", field);
      default: return;
    }
  }

  // Removes the selected line from both lists of a pair, then sets the delete button by the
  // selection that remains. A click on the list alone only updates the button.
  void HandleCreationDelete(const HostDialogStep& step, const char* button, const char* list,
                            const char* values) {
    const HostDialogRef dialog = run_.Ref();
    const int32_t line = run_.Value(list);
    if (run_.Hit(step, button) && line >= 1 && line <= Lines(list)) {
      HostRemoveListLines(dialog, list, line, 1);
      HostRemoveListLines(dialog, values, line, 1);
    }
    if (run_.Hit(step, button) || run_.Hit(step, list)) {
      // Read again because the removal may have changed the selection or left the list empty.
      const int32_t selected = run_.Value(list);
      run_.Enable(button, selected >= 1 && selected <= Lines(list) && Lines(list) > 0);
    }
  }

  // The host's formula editor on the selected line of a series list, or on a new line: an
  // accepted formula that is not empty takes the line, with the formula's field.
  void EditCreationFormula(const char* list, const char* values) {
    // An accepted formula replaces a selected line whole, even one that held a field: its number
    // becomes kFormulaField and its text becomes the formula. Cancelling or accepting an empty
    // text returns before anything is removed.
    const HostDialogRef dialog = run_.Ref();
    const int32_t line = run_.Value(list);
    const bool selected = line >= 1 && line <= Lines(list);
    Str255 formula = selected ? HostGetListItemText(dialog, list, line) : Str255();
    if (!HostPassText(formula) || formula.empty()) return;
    if (selected) {
      HostRemoveListLines(dialog, list, line, 1);
      HostRemoveListLines(dialog, values, line, 1);
    }
    // The old line is already gone, so inserting at its number puts the formula in the same place
    // among the series.
    const int32_t at = selected ? line : kAppendListLine;
    HostInsertListItem(dialog, list, at, formula.View());
    HostInsertListValue(dialog, values, at, kFormulaField);
    UpdateCreationOkState();
  }

  // A pie's value is one formula: the value item's text, as the user accepts it.
  void EditPieFormula() {
    Str255 formula(run_.Text("vYAxis"));
    // Unlike the list version, an empty formula is accepted; it empties the item, which disables
    // OK.
    if (!HostPassText(formula)) return;
    run_.SetText("vYAxis", formula.View());
    valueField_ = kFormulaField;
    UpdateCreationOkState();
  }

  // Takes the button's number from 1. Fields already assigned survive a switch between kinds that
  // share a page, such as columns to lines, but not a switch to another page.
  void ChooseKind(int button) {
    if (button < 1 || button > int(kCreationKinds.size())) return;
    const CreationKind& chosen = kCreationKinds[size_t(button - 1)];
    if (chosen.kind == kind_) return;
    kind_ = chosen.kind;
    if (style_ > chosen.keptStyle) {
      run_.SetValue("styl" + Letter(style_), 0);
      run_.SetValue("stylA", 1);
      style_ = 1;
    }
    if (chosen.page != page_) {
      page_ = chosen.page;
      ClearCreationAxes();
      UpdateCreationOkState();
      FillFields();
    }
  }

  // The kind's style pictures; style buttons beyond its styles are disabled.
  void SetCreationStylePictures() {
    // Called whenever the style page is shown, as the kind may have changed since the last time.
    const auto styles = std::ranges::find(kKindStyles, kind_, &KindStyles::kind);
    if (styles == kKindStyles.end()) return;
    for (int n = 1; n <= kStyleButtons; ++n) {
      const bool offered = n <= styles->styles;
      const std::string picture = "vPics" + std::to_string(n);
      if (offered) HostPutResourceData(run_.Ref(), picture, styles->pictures[size_t(n - 1)]);
      run_.Show(picture, offered);
      // The first button is left alone because every kind has at least one style.
      if (n > 1) run_.Enable("styl" + Letter(n), offered);
    }
  }

  void ShowPage(int32_t tab) {
    if (tab == kStylePage) {
      SetCreationStylePictures();
      HostShowDialogPage(run_.Ref(), kStylePage);
    } else {
      // The third tab depends on the kind: page 3 for a pie, page 5 for 3D columns.
      HostShowDialogPage(run_.Ref(), tab == 3 ? page_ : kTypePage);
    }
  }

  // Handles one step. Most branches return once they have dealt with the item; the merge flags and
  // delete buttons at the end simply fall through.
  void React(const HostDialogStep& step) {
    if (step.event == kDialogDrop) {
      const HostDrop drop = HostDropItems(run_.Ref());
      // Only drags from this form's own field list count. The field comes from the list's selected
      // line, not from the drop itself.
      if (drop.sameDialog && HostItemNameEquals(drop.source.View(), "vListF"))
        AssignCreationFieldTo(drop.target.View(), SelectedField());
      return;
    }
    if (step.event == kDialogDoubleClick && run_.Hit(step, "vListF"))
      return AssignCreationField(SelectedField());
    if (run_.Hit(step, "type@")) return ChooseKind(ButtonLetterIndex(step.hit.View()));
    if (run_.Hit(step, "styl@")) {
      const int style = ButtonLetterIndex(step.hit.View());
      if (style >= 1 && style <= 8) style_ = int16_t(style);
      return;
    }
    if (run_.Hit(step, "vTab")) return ShowPage(run_.Value("vTab"));
    if (run_.Hit(step, "vClip")) {
      // Field numbers of a table and columns of the clipboard share the same members and lists, so
      // a change of source must empty the axes before the new fields are listed.
      useClipboard_ = run_.Flag("vClip") && clipboard_;
      run_.SetText("vListTitle", TbxGetIndString(kDialogMessages, kFieldsTitle).View());
      run_.Enable("vListT", !useClipboard_);
      ClearCreationAxes();
      FillFields();
      return UpdateCreationOkState();
    }
    if (run_.Hit(step, "vListT")) {
      const int16_t table = MapVisibleTableIndex(run_.Value("vListT"));
      // Choosing the current table again returns here, which keeps the fields already assigned.
      if (table == 0 || table == table_) return;
      table_ = table;
      ClearCreationAxes();
      FillFields();
      return UpdateCreationOkState();
    }
    if (run_.Hit(step, "vFormula"))
      return kind_ == kChartPie ? EditPieFormula()
                                : EditCreationFormula("vListYAxis", "vListYRefs");
    if (run_.Hit(step, "vFormulaX")) return EditCreationFormula("vXAxisLst", "vXAxisRefs");
    if (run_.Hit(step, "vFormulaY")) return EditCreationFormula("vYAxisLst", "vYAxisRefs");
    if (run_.Hit(step, "vGCat")) creation_.mergeCategories = run_.Flag("vGCat");
    if (run_.Hit(step, "vGSer")) creation_.mergeSeries = run_.Flag("vGSer");
    HandleCreationDelete(step, "vDelList", "vListYAxis", "vListYRefs");
    HandleCreationDelete(step, "vDelListX", "vXAxisLst", "vXAxisRefs");
    HandleCreationDelete(step, "vDelListY", "vYAxisLst", "vYAxisRefs");
    if (run_.Hit(step, "vListYAxis") || run_.Hit(step, "vDelList")) UpdateCreationOkState();
  }

  // A series of its field, or of a formula's text.
  static ChartSeries SeriesOf(int16_t field, std::string_view text) {
    // For a plain field the text is only its label and is dropped; for kFormulaField the text is
    // the formula and must be kept.
    ChartSeries series{.sourceField = field};
    if (field == kFormulaField) series.formula = Bytes(text.begin(), text.end());
    return series;
  }

  // The series of a line of a list: its field from the value list, its text a formula's.
  ChartSeries SeriesOfLine(const char* list, const char* values, int32_t line) const {
    const HostDialogRef dialog = run_.Ref();
    return SeriesOf(int16_t(HostGetListItemValue(dialog, values, line)),
                    HostGetListItemText(dialog, list, line).View());
  }

  // The series of a 2D chart, one a line of the series list (XY: the X and Y lists in pairs).
  std::vector<ChartSeries> SeriesOfTheLists() const {
    std::vector<ChartSeries> series;
    if (kind_ == kChartPie) {
      series.push_back(SeriesOf(valueField_, run_.Text("vYAxis")));
      return series;
    }
    // The pairs are interleaved: two lines give X1, Y1, X2, Y2, so the order of the series carries
    // the pairing.
    if (page_ == kXYPage) {
      for (int32_t line = 1; line <= Lines("vXAxisLst"); ++line) {
        series.push_back(SeriesOfLine("vXAxisLst", "vXAxisRefs", line));
        series.push_back(SeriesOfLine("vYAxisLst", "vYAxisRefs", line));
      }
      return series;
    }
    for (int32_t line = 1; line <= Lines("vListYAxis"); ++line)
      series.push_back(SeriesOfLine("vListYAxis", "vListYRefs", line));
    return series;
  }

  // Copies the choices and imports the data. 3D kinds take their three fields from the members;
  // the others take the category from there and their series from SeriesOfTheLists. The result is
  // the error of the import.
  Error Build() {
    creation_.kind = kind_;
    creation_.style = style_;
    // Marks a clipboard chart with -1, since table_ still holds the table chosen before.
    creation_.table = useClipboard_ ? int16_t(-1) : table_;
    creation_.categoryField = categoryField_;
    creation_.valueField = valueField_;
    creation_.thirdField = thirdField_;
    if (IsThreeDimensionalKind(kind_)) {
      if (useClipboard_) {
        const Bytes text(clipboard_->begin(), clipboard_->end());
        return ImportSeriesFromText(area_, &text, categoryField_, valueField_, thirdField_,
                                    creation_.crossCategories, creation_.crossNames,
                                    creation_.crossValues);
      }
      return LoadChartDataFromThreeFields(area_, table_, categoryField_, valueField_, thirdField_,
                                          creation_.crossCategories, creation_.crossNames,
                                          creation_.crossValues);
    }
    creation_.series = SeriesOfTheLists();
    if (useClipboard_) {
      int32_t columns = 0, rows = 0;
      if (!MeasureTextTable(columns, rows, *clipboard_)) return kErrChartTextNotTable;
      return ImportChartDataFromText(area_, *clipboard_, int32_t(clipboard_->size()),
                                     categoryField_,
                                     int16_t(std::min(rows - 1, int32_t(kLargestClipboardSide))),
                                     creation_.series, creation_.categories, creation_.names);
    }
    return LoadChartDataFromFields(area_, table_, categoryField_, creation_.series,
                                   creation_.categories, creation_.names);
  }

  ChartArea& area_;
  ChartCreation& creation_;
  ChartDialogRun run_;
  std::optional<std::string> clipboard_;
  bool useClipboard_ = false;
  int16_t table_ = 0;
  int16_t categoryField_ = 0, valueField_ = 0, thirdField_ = 0;
  int8_t kind_ = kChartColumn;
  int16_t style_ = 1;
  int32_t page_ = kSeriesPage;
};

}  // namespace

// Resets every choice to its default except the table, which is read before the assignment
// overwrites it and becomes the starting table of the form.
Error DoGraphCreationDialog(ChartArea& area, ChartCreation& creation) {
  creation = ChartCreation{.table = creation.table};
  return CreationDialog(area, creation).Run();
}

}  // namespace zq
