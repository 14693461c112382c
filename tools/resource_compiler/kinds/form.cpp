// [[form]]: a form, 'FOZQ', in the chunked layout. resources/README.md describes its keys.

#include "compiler.h"
#include "forms/format/chunked_form.h"

namespace zq {
namespace {

using Type = FormObjectType;
using Kind = VariableObjectKind;

// Its negative, -12, becomes both width and height in CompileOptions when a form gives no `size`.
constexpr int16_t kDefaultMargin = 12;
constexpr int16_t kDefaultSize = 12;
constexpr int32_t kTextColour = -1;  // the look's own
constexpr int32_t kBackColour = -2;
constexpr uint8_t kEscape = 27;

// CompileObject stores the position of the `frame` word straight into lookFrameKind, so these
// values must keep the order of its word list: "sunken" is choice 4, as kSunken is 4.
enum Frame : int16_t { kNoFrame, kPlain, kDotted, kRaised, kSunken, kDouble };

// What a kind of object is, and how it looks and behaves unless its source says otherwise.
struct ObjectKind {
  std::string_view word;
  Type type = Type::kVariable;
  Kind subKind = Kind::kEnterable;
  Frame frame = kNoFrame;
  bool takesFocus = false;
  bool white = false;
};

// What is not named here keeps the defaults of ObjectKind: a variable, without a frame and not
// white.
constexpr ObjectKind Active(std::string_view word, Kind subKind, bool takesFocus = false) {
  return {.word = word, .subKind = subKind, .takesFocus = takesFocus};
}
// The values are given by position, so their order must follow the members of ObjectKind. The last
// one, true, makes CompileObject fall back to kWhiteObjectColour as the background.
constexpr ObjectKind Well(std::string_view word, Kind subKind, Frame frame, bool takesFocus) {
  return {word, Type::kVariable, subKind, frame, takesFocus, true};
}

// The first entry with a matching word wins, so a word must stand here once. Entries that are not
// variables keep kEnterable as their subKind, which has no effect, since only CompileVariable
// reads it.
constexpr ObjectKind kObjectKinds[] = {
    {"text", Type::kText},
    {"group_box", Type::kGroupBox},
    {"group", Type::kGroup},
    {.word = "line", .type = Type::kLine, .frame = kSunken},
    {"rectangle", Type::kRectangle},
    {"round_rect", Type::kRoundRect},
    {"oval", Type::kOval},
    {"grid", Type::kGrid},
    {"picture", Type::kLibraryPicture},
    {"subform", Type::kSubform},
    {.word = "field", .type = Type::kField, .frame = kSunken, .takesFocus = true, .white = true},
    Well("entry", Kind::kEnterable, kSunken, true),
    Well("dialog_entry", Kind::kDialogEnterable, kSunken, true),
    Well("area", Kind::kScrollableArea, kSunken, false),
    Well("list", Kind::kHierarchicalList, kSunken, true),
    Well("popup", Kind::kPopupMenu, kNoFrame, false),
    Well("list_popup", Kind::kHierarchicalPopup, kNoFrame, false),
    Well("drop_down", Kind::kDropDownList, kNoFrame, true),
    Well("drop_down_menu", Kind::kDropDownMenu, kNoFrame, true),
    Well("combo_box", Kind::kComboBox, kNoFrame, true),
    Active("display", Kind::kDisplayOnly),
    Active("button", Kind::kButton, true),
    Active("default_button", Kind::kDefaultButton, true),
    Active("radio", Kind::kRadioButton, true),
    Active("check_box", Kind::kCheckBox, true),
    Active("invisible_button", Kind::kInvisibleButton),
    Active("highlight_button", Kind::kHighlightButton),
    Active("picture_toggle", Kind::kPictureToggle),
    Active("chart_area", Kind::kChartArea),
    Active("plugin_area", Kind::kPluginArea),
    Active("thermometer", Kind::kThermometer),
    Active("ruler", Kind::kRuler),
    Active("dial", Kind::kDial),
    Active("tabs", Kind::kTabControl),
    Active("picture_popup", Kind::kPicturePopup),
    Active("picture_button", Kind::kPictureButton),
    Active("bevel_button", Kind::kBevelButton),
    Active("bevel_toggle", Kind::kBevelToggle),
    Active("bevel_radio", Kind::kBevelRadio),
    Active("grid_palette", Kind::kGridPalette),
};

// The word must match exactly, case included. The reference stays valid because it points into the
// constant table. The return counts on Fail not coming back, as `kind` would otherwise be the end
// of the table.
const ObjectKind& FindKind(const Source& word) {
  const auto* kind = std::ranges::find(kObjectKinds, word.Utf8(), &ObjectKind::word);
  if (kind == std::end(kObjectKinds)) word.Fail("unknown kind of form object");
  return *kind;
}

// Bit n for each word that is choice n.
uint32_t BitsOf(const Source& table, std::string_view key,
                std::initializer_list<std::string_view> choices) {
  // With the four words of `resize`, ["grow_h", "grow_v"] gives 2 | 8 = 10. The order of the words
  // does not matter, a repeated word changes nothing, and no words give 0.
  uint32_t bits = 0;
  for (const Source& word : table.ItemsOf(key)) bits |= 1u << word.Choice(choices);
  return bits;
}

void CompileTextStyle(const Source& source, ObjectTextStyle& style) {
  style.font = kApplicationFont;
  // The position of the word is itself the font number, so reordering this list would change the
  // fonts of existing forms.
  if (const Source* font = source.Find("font"))
    style.font = int16_t(font->Choice({"system", "application", "serif", "sans", "monospace"}));
  // Read after `font`, so that a concealed object gets the concealing font whatever font it names.
  if (source.FlagOr("concealed", false)) style.font = kConcealingFont;
  style.size = source.IntOr("size", kDefaultSize);
  style.face = uint8_t(BitsOf(source, "face", {"bold", "italic", "underline"}));
  // The choices count upwards from kRight: "right" is kRight itself, "left" the next value and
  // "centre" the one after. The enumeration must keep these three side by side. Without `align`
  // the style's initial justification stays.
  if (const Source* align = source.Find("align")) {
    style.justification = ObjectJustification(static_cast<int>(ObjectJustification::kRight) +
                                              align->Choice({"right", "left", "centre"}));
  }
}

void CompileShape(const Source& source, ShapeRecord& shape) {
  // A pen of 0 means no outline: the width is 0 and `framed` is false, yet the height stays at 1.
  // A pen of 3 gives 3 by 3, framed.
  shape.pen.width = source.IntOr("pen", 1);
  shape.pen.height = std::max<int16_t>(shape.pen.width, 1);
  shape.pen.framed = shape.pen.width != 0;
  // A line has no inside to fill. Other shapes are filled only if the source itself names a
  // background; the default colour that CompileObject puts into the record does not count.
  if (shape.type != Type::kLine) {
    shape.pen.filled = source.Has("background");
    shape.pen.fillPattern = kWhitePattern;
  }
  if (shape.type == Type::kGrid) {
    shape.gridRows = source["rows"].Int();
    shape.gridColumns = source["columns"].Int();
  }
}

// Serves fields and variables alike. Of the kind it uses only takesFocus, as the default for
// `focus`.
void CompileData(const Source& source, const ObjectKind& kind, FormObject& object) {
  DataObjectRecord& data = *object.record->AsData();
  data.text = source.TextOr("text");
  data.enterable = source.FlagOr("focus", kind.takesFocus);
  // Follows `focus` unless given: a button is a tab stop by default, and `focus = false` alone
  // takes it out of the tab order too.
  data.tabStop = source.FlagOr("tab_stop", data.enterable);
  data.draggable = source.FlagOr("draggable", false);
  data.acceptsDrop = source.FlagOr("drop", false);
  data.eventMask = DefaultObjectEventMask(false);
  data.methodId = source.IntOr("method", 0);
  // Events are added to the default mask, so a source cannot switch a default event off. The
  // limits 0 and 31 keep the shift within the 32 bits.
  for (const Source& event : source.ItemsOf("events")) data.eventMask |= 1u << event.Integer(0, 31);
  object.wantsScrollBar = source.FlagOr("scroll_bar", false);
  // The display record is asked for only when one of these three keys is present. Its `enterable`
  // comes from `editable` and is separate from data.enterable, which comes from `focus`.
  if (source.Has("filter")) data.EnsureDisplayRecord().entryFilter = source["filter"].Text();
  if (source.Has("default")) data.EnsureDisplayRecord().defaultValue = source["default"].Text();
  if (source.Has("editable")) data.EnsureDisplayRecord().enterable = source["editable"].Flag();
  if (const Source* tip = source.Find("tip")) {
    const auto [list, item] = tip->AsPoint();
    // The list goes into the upper 16 bits and the item into the lower: list 2, item 5 gives
    // 0x00020005. The cast to uint16_t keeps a negative item from spreading its sign over the
    // list.
    object.dialogExtra = uint32_t(list) << 16 | uint16_t(item);
  }
}

// Writes the tag, a 16-bit count and then the texts in source order; CompileVariable stores the
// result as the variable's default data.
Bytes CompileItemTexts(const std::vector<Source>& items) {
  ByteWriter writer(kNativeOrder);
  writer.Text(kItemTextsTag);
  writer.I16(static_cast<int16_t>(items.size()));
  for (const Source& item : items) writer.PText(item.Text());
  return writer.Finish();
}

// Needs variable.name to be set already, because the variable is called after the object unless
// `variable` is given. An object with neither is refused.
void CompileVariable(const Source& source, const ObjectKind& kind, VariableObjectRecord& variable) {
  variable.subKind = kind.subKind;
  variable.varName = source.TextOr("variable", variable.name, Str31::kCapacity);
  if (variable.varName.empty()) source.Fail("this object needs a name");
  if (const Source* action = source.Find("action")) {
    // The position of the word becomes the action's number, so the list must keep the order of
    // StandardAction; a new action belongs at the same place in both.
    variable.action = StandardAction(action->Choice(
        {"none", "cancel", "accept", "next_record", "previous_record", "first_record",
         "last_record", "delete_record", "next_page", "previous_page", "first_page", "last_page",
         "open_row", "delete_row", "add_row", "go_to_page"}));
  }
  // Escape is only a default for cancel: `key` is read afterwards and replaces it.
  if (variable.action == StandardAction::kCancel) variable.key.character = kEscape;
  if (const Source* key = source.Find("key")) variable.key.character = key->Text(1)[0];
  constexpr int kFirstModifierBit = 8;
  // The words give bits 0 to 3, which move up to bits 8 to 11: ["command", "option"] is 1 | 8 = 9
  // and becomes 0x900.
  variable.key.modifiers =
      uint16_t(BitsOf(source, "modifiers", {"command", "shift", "caps_lock", "option"})
               << kFirstModifierBit);
  if (source.Has("items")) variable.defaultData = CompileItemTexts(source["items"].Items());
}

// Declared ahead because it and CompileObject call each other for groups within groups.
FormObjects CompileObjects(const std::vector<Source>& sources);

// The kind's type decides which record the object holds, and each As... call below gives null for
// a record of another sort. Several can apply to one object: a variable passes through both
// CompileData and CompileVariable. The name and colours are set first, since later steps build on
// them.
FormObject CompileObject(const Source& source) {
  const ObjectKind& kind = FindKind(source["kind"]);
  FormObject object(kind.type);
  FormObjectRecord& record = *object.record;
  record.name = source.TextOr("name", {}, Str31::kCapacity);
  record.rect = source["rect"].AsRect();
  record.resizeFlags = uint8_t(BitsOf(source, "resize", {"move_h", "grow_h", "move_v", "grow_v"}));
  record.foreColor = source.IntOr<int32_t>("colour", kTextColour);
  record.backColor =
      source.IntOr<int32_t>("background", kind.white ? kWhiteObjectColour : kBackColour);
  record.lookFrameKind = kind.frame;
  if (const Source* frame = source.Find("frame")) {
    record.lookFrameKind =
        int16_t(frame->Choice({"none", "plain", "dotted", "raised", "sunken", "double"}));
  }

  if (ObjectTextStyle* style = TextStyleOf(record)) CompileTextStyle(source, *style);
  if (ShapeRecord* shape = record.AsShape()) CompileShape(source, *shape);
  if (record.AsData()) CompileData(source, kind, object);
  if (auto* variable = record.AsVariable()) CompileVariable(source, kind, *variable);
  if (TextRecord* text = record.AsText()) {
    text->text = source.TextOr("text", {}, INT16_MAX);
    text->opaque = source.Has("background");
  }
  if (FieldObjectRecord* field = record.AsField()) {
    field->tableNumber = source.IntOr("table", 0);
    field->fieldNumber = source["field"].Int();
  }
  if (PictureRecord* picture = record.AsPicture()) {
    // Library pictures are stored as negative numbers: `picture = 5` becomes -5. The range from 1
    // keeps 0 out, and its upper limit makes sure that the negative fits into 16 bits.
    picture->libraryNumber = static_cast<int16_t>(-source["picture"].Integer(1, INT16_MAX));
    picture->transparent = source.FlagOr("transparent", true);
    // A scaled picture keeps the record's initial display mode; only an unscaled one is set to
    // centred.
    if (!source.FlagOr("scaled", false)) picture->displayMode = PictureObjectMode::kCentred;
  }
  if (SubformRecord* subform = record.AsSubform()) {
    subform->subtableRef = source["link"].Int();
    if (source.FlagOr("enterable", false)) subform->flags |= kSubformEnterable;
    if (source.FlagOr("display_only", false)) subform->flags |= kSubformDisplayOnly;
    if (source.FlagOr("double_click_opens", false)) subform->flags |= kSubformDoubleClickOpens;
    subform->listFormName = source.TextOr("list_form", {}, Str31::kCapacity);
    subform->inputFormName = source.TextOr("input_form", {}, Str31::kCapacity);
  }
  // Members are stored inside their group and not in the page's own list, to whatever depth the
  // source nests them.
  if (object.IsGroup()) object.members = CompileObjects(source["objects"].Items());
  return object;
}

FormObjects CompileObjects(const std::vector<Source>& sources) {
  FormObjects objects;
  for (const Source& source : sources) objects.push_back(CompileObject(source));
  return objects;
}

void ReadSize(const Source& size, int16_t& width, int16_t& height) {
  width = static_cast<int16_t>(size.AsPoint().h);
  height = static_cast<int16_t>(size.AsPoint().v);
}

// Keys that are absent leave the defaults of FormOptions, except for width and height, which are
// set here first.
FormOptions CompileOptions(const Source& entry) {
  FormOptions options;
  options.title = entry.TextOr("title", {}, Str31::kCapacity);
  options.lookNumber = entry.IntOr("look", 0);
  options.width = options.height = -kDefaultMargin;
  if (const Source* size = entry.Find("size")) ReadSize(*size, options.width, options.height);
  // With a size object, "size" gives the margins beyond that object's right and bottom edges.
  options.sizeObjectName = entry.TextOr("size_object", {}, Str31::kCapacity);
  for (const Source& event : entry.ItemsOf("events")) options.eventMask |= 1u << event.Integer(0, 31);
  // `min_size` is what makes a form resizable. `max_size` is looked at only beside it and has no
  // effect alone.
  if (const Source* size = entry.Find("min_size")) {
    options.resizable = true;
    ReadSize(*size, options.minWidth, options.minHeight);
    if (entry.Has("max_size")) ReadSize(entry["max_size"], options.maxWidth, options.maxHeight);
  }
  return options;
}

void CompileForm(const Source& entry, ResourceSet& resources) {
  StoredForm form;
  form.options = CompileOptions(entry);
  // Page 0 holds the shared objects and is added even when there are none, so that the form's own
  // pages count from 1.
  form.pages.push_back(CompileObjects(entry.ItemsOf("shared")));
  // `objects` makes page 1, and any [[form.page]] tables follow it; a form may use both.
  if (entry.Has("objects")) form.pages.push_back(CompileObjects(entry["objects"].Items()));
  for (const Source& page : entry.ItemsOf("page"))
    form.pages.push_back(CompileObjects(page.ItemsOf("objects")));
  // A single page is the shared one, so the form has no page of its own.
  if (form.pages.size() == 1) entry.Fail("a form needs `objects` or a [[form.page]]");

  Result<Bytes> data = WriteChunkedForm(form, WithFontTable::kNo);
  if (!data) entry.Fail("the form cannot be written");
  resources.Add(entry, kFormResourceType, *std::move(data));
}

const ResourceKind kForm("form", CompileForm);

}  // namespace
}  // namespace zq
