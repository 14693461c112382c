/*
 * Opens one small host form for each question, fills its items, runs it and reads the answers back
 * while the form is still open, since the ChartDialogRun closes it on leaving the function. The
 * corner and align dialogs share a global sample with their draw procedures: the step handler
 * writes the sample, then asks the host to redraw. Table and field choices come back as list
 * lines, which the mapping functions turn into host numbers by counting the rows the host shows.
 * The link choosers build their lists first and use the chosen line as an index into them.
 */
#include "chartengine/dialogs/object_dialogs.h"

#include <algorithm>
#include <array>

#include "chart/document_units.h"
#include "chart/host/host_dialogs.h"
#include "chart/host/host_gateway.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/scales/label_texts.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

// The top of int16_t, so the cast at the end of DoFontSizeDialog cannot overflow.
constexpr int16_t kLargestFontSize = 32767;
// Lines of the format list that stand for the host's date and time formats.
constexpr int32_t kFirstDateFormatLine = 19, kLastDateFormatLine = 24;
constexpr int32_t kFirstTimeFormatLine = 25, kLastTimeFormatLine = 29;
// Service 301: whether the host lists the fields it keeps invisible too.
constexpr auto kHostListsAllFields = HostService(int16_t(301));
constexpr size_t kLinkListGrowth = 10;  // as the host's arrays grow

// A document length as the dialogs show it: whole pixels, and back.
int32_t ToPixels(int32_t length) { return length / kDocUnitsPerPixel; }
// Clamps before the cast, as converting a double outside the range of int32_t is undefined, and
// divides the upper bound by the units so that the multiplication cannot overflow either. Negative
// input becomes 0, and a fraction is cut: 2.7 counts as 2 pixels.
int32_t FromPixels(double pixels) {
  return int32_t(std::clamp(pixels, 0.0, double(INT32_MAX / kDocUnitsPerPixel))) *
         kDocUnitsPerPixel;
}

bool HostListsInvisibleFields() {
  HostCallBlock block;
  CallHostGateway(kHostListsAllFields, block);
  return block.reference != 0;
}

// The names of a link list, one line each, with the kinds in a second list.
void FillLinkLists(const ChartDialogRun& run, const LinkLists& lists) {
  // Both lists are emptied and filled together, so a line of "vTyp" gives the kind of the same
  // line of "vList", and line n is entry n - 1 of the LinkLists.
  HostClearList(run.Ref(), "vList");
  HostClearList(run.Ref(), "vTyp");
  for (size_t i = 0; i < lists.names.size(); ++i) {
    HostInsertListItem(run.Ref(), "vList", kAppendListLine, lists.names[i].View());
    std::string kind;
    // Spells the kind as four characters, highest byte first: 0x41424344 becomes "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8) kind += char(lists.kinds[i] >> shift);
    HostInsertListItem(run.Ref(), "vTyp", kAppendListLine, kind);
  }
}

// The one place that adds to the lists, so names and kinds keep the same length and an index means
// the same link in both.
void AddLink(LinkLists& lists, std::string_view name, uint32_t kind) {
  if (lists.names.size() == lists.names.capacity()) {
    lists.names.reserve(lists.names.size() + kLinkListGrowth);
    lists.kinds.reserve(lists.kinds.size() + kLinkListGrowth);
  }
  // Cut to the 31 characters that the Pascal string can hold.
  lists.names.emplace_back(name.substr(0, 31));
  lists.kinds.push_back(kind);
}

// Walks the objects depth first and passes the same lists down into groups, so a name is listed
// once however deeply its objects are nested.
void CollectObjectLinks(const ObjectList& list, LinkLists& lists) {
  for (const auto& object : list) {
    if (object->link && !object->link->name.View().empty()) {
      // Cut as AddLink cuts it, so the comparison is with the form in which the known names are
      // stored.
      const std::string_view name = object->link->name.View().substr(0, 31);
      const bool listed = std::ranges::any_of(
          lists.names, [&](const PString<31>& known) { return TbxEqualString(known.View(), name); });
      // The first object found with a name decides the kind shown for it.
      if (!listed) AddLink(lists, name, object->link->dataKind);
    }
    // Checked whether or not the object has a link of its own, as the members of a group can carry
    // links too.
    if (const auto* group = std::get_if<GroupData>(&object->data))
      CollectObjectLinks(group->members, lists);
  }
}

}  // namespace

bool DoFontSizeDialog(ChartArea&, int16_t& size) {
  ChartDialogRun run("ct_FontSize", kNoDialogTitle);
  run.SetNumber("vSize", size);
  if (!run.Run()) return false;
  const double typed = run.Number("vSize");
  // A size below 1 counts as not given, even when confirmed: 0.5 is refused, 12.7 becomes 12 and
  // 40000 becomes 32767.
  if (typed < 1) return false;
  size = int16_t(std::min(typed, double(kLargestFontSize)));
  return true;
}

bool DoLineWidthDialog(ChartArea&, int32_t& width) {
  ChartDialogRun run("ct_LineWidth", kNoDialogTitle);
  // Only whole pixels are shown and stored, so confirming an untouched width that has a part of a
  // pixel drops that part.
  run.SetNumber("vWidth", ToPixels(width));
  if (!run.Run()) return false;
  // A typed width beyond the widest line is the widest, never a wrapped small number.
  width = FromPixels(std::min(run.Number("vWidth"), double(kWidestDialogLine)));
  return true;
}

bool DoRoundCornersDialog(ChartArea&, int32_t& corner) {
  ChartDialogRun run("ct_RoundCorners", kNoDialogTitle);
  // Set before the procedure is installed, because DrawCornerSample takes its radius from here and
  // not from the item.
  gCornerSample.pixels = ToPixels(corner);
  run.SetNumber("vRound", gCornerSample.pixels);
  HostSetUserItemProc(run.Ref(), "us1", DrawCornerSample);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (step.event != kDialogNumberTyped) return;
    // The trip through document units gives the sample the same limits and rounding as the value
    // stored at the end, so a typed -5 is drawn as square corners.
    gCornerSample.pixels = ToPixels(FromPixels(run.Number("vRound")));
    HostRedrawUserItem(run.Ref(), "us1");
  });
  if (!confirmed) return false;
  corner = FromPixels(run.Number("vRound"));
  return true;
}

bool DoAlignObjectsDialog(ChartArea&, int16_t& horizontal, int16_t& vertical) {
  ChartDialogRun run("ct_AlignObjects", kNoDialogTitle);
  // The sample is global and would otherwise still hold the choices of the last run.
  gAlignSample = {};
  HostSetUserItemProc(run.Ref(), "us1", DrawAlignSample);
  static constexpr std::array<std::string_view, 3> kAcross{"h1", "h2", "h3"};
  static constexpr std::array<std::string_view, 3> kDown{"v1", "v2", "v3"};
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    // Button i stands for choice i + 1, which leaves 0 for a direction in which no button was hit.
    for (int16_t i = 0; i < 3; ++i) {
      if (run.Hit(step, kAcross[size_t(i)])) gAlignSample.horizontal = int16_t(i + 1);
      if (run.Hit(step, kDown[size_t(i)])) gAlignSample.vertical = int16_t(i + 1);
    }
    HostRedrawUserItem(run.Ref(), "us1");
  });
  if (!confirmed) return false;
  horizontal = gAlignSample.horizontal;
  vertical = gAlignSample.vertical;
  return true;
}

bool DoFieldFormatDialog(ChartArea&, int16_t& dateFormat, int16_t& timeFormat,
                         std::string& format) {
  // Cleared before the form opens, so these two are 0 on every way out; the format text is written
  // only after confirmation.
  dateFormat = timeFormat = 0;
  ChartDialogRun run("ct_FieldFormat", kNoDialogTitle);
  HostClearList(run.Ref(), "vList");
  for (int i = 1; i <= kValueFormatNameCount; ++i)
    HostInsertListItem(run.Ref(), "vList", kAppendListLine,
                       TbxGetIndString(kValueFormatNames, i).View());
  run.SetValue("vList", 0);
  run.SetText("vFormat", "");
  // Remembers the last line picked in the list. Typing in the edit item does not change it, so the
  // date and time codes follow the list while the text follows the edit item.
  int32_t chosen = 0;
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (!run.Hit(step, "vList")) return;
    chosen = run.Value("vList");
    run.SetText("vFormat",
                chosen >= 1 ? HostGetListItemText(run.Ref(), "vList", chosen).View() : "");
  });
  if (!confirmed) return false;
  format = run.Text("vFormat");
  if (chosen >= kFirstDateFormatLine && chosen <= kLastDateFormatLine)
    dateFormat = int16_t(chosen - kFirstDateFormatLine + 1);
  if (chosen >= kFirstTimeFormatLine && chosen <= kLastTimeFormatLine)
    timeFormat = int16_t(chosen - kFirstTimeFormatLine + 1);
  return true;
}

bool DoChooseFieldDialog(ChartArea&, bool picturesAllowed, int16_t& table, int16_t& field) {
  // The same exclusions must go to HostListFields and to MapVisibleFieldIndex: a line number only
  // finds its field when both skip the same types.
  std::vector<int16_t> excluded{int16_t(7), int16_t(HostFieldType::kBlob)};
  if (!picturesAllowed) excluded.push_back(int16_t(HostFieldType::kPicture));
  ChartDialogRun run("ct_ChooseField", kNoDialogTitle);
  // Matches what the form shows at the start: the first visible table selected, no field chosen,
  // and the OK button off.
  int16_t chosenTable = MapVisibleTableIndex(1), chosenField = 0;
  HostListTables(run.Ref(), "vListTables", false);
  run.SetValue("vListTables", 1);
  HostListFields(run.Ref(), "vListFields", chosenTable, false, excluded);
  run.SetValue("vListFields", 0);
  run.Enable("vOK", false);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (run.Hit(step, "vListTables")) {
      // A new table voids the old field number, so the field is reset and its list refilled before
      // the button is set below.
      chosenTable = MapVisibleTableIndex(run.Value("vListTables"));
      chosenField = 0;
      HostListFields(run.Ref(), "vListFields", chosenTable, false, excluded);
      run.SetValue("vListFields", 0);
    } else if (run.Hit(step, "vListFields")) {
      chosenField = MapVisibleFieldIndex(chosenTable, run.Value("vListFields"), excluded);
    }
    // A mapping that failed gives 0 or -1, which keeps the button off as well.
    run.Enable("vOK", chosenField >= 1);
  });
  // The table is 0 when the host shows none or cannot count them, so both numbers are tested
  // before the caller's values are touched.
  if (!confirmed || chosenTable < 1 || chosenField < 1) return false;
  table = chosenTable;
  field = chosenField;
  return true;
}

void DrawCornerSample(HostDialogRef, int32_t, const Rect& rect, HostUserItemEvent& event) {
  if (event.code != kUserItemDraw) {
    event.reply = kUserItemNotHandled;
    return;
  }
  const ScopedColours colours;
  const ScopedPen pen;
  TbxPenNormal();
  TbxBackColor(ClassicColour::kWhite);
  TbxForeColor(ClassicColour::kBlack);
  TbxEraseRect(rect);
  const Rect inner = rect.Inset(3);
  // The radius is doubled because the round rectangle takes the width and height of the corner's
  // oval: 5 pixels give an oval of 10 by 10. No radius takes the plain frame.
  const int corner = int(std::clamp<int32_t>(gCornerSample.pixels, 0, 4000)) * 2;
  if (corner == 0) TbxFrameRect(inner);
  else TbxFrameRoundRect(inner, corner, corner);
}

// Box a is a quarter of the item wide and half of it high, box b the other way round; 6 pixels are
// kept from the edges. In an item 100 wide, a is 25 and b 50 wide: choice 1 puts both at 6, choice
// 2 puts them at 38 and 25, so that their middles meet, and choice 3 puts them at 69 and 44, so
// that both end at 94.
std::pair<Rect, Rect> AlignSampleBoxes(const Rect& item, int16_t horizontal, int16_t vertical) {
  const int w = item.Width(), h = item.Height();
  const int aw = w / 4, ah = h / 2, bw = w / 2, bh = h / 4;
  int ah0 = 6, bh0 = w - w / 2 - 6;  // choice 0: one left, one right
  switch (horizontal) {
    case 1: ah0 = bh0 = 6; break;
    case 2: ah0 = w / 2 - w / 8, bh0 = w / 2 - w / 4; break;
    case 3: ah0 = w - w / 4 - 6, bh0 = w - w / 2 - 6; break;
    default: break;
  }
  // The same scheme downwards, with the heights exchanged: in an item 80 high, choice 3 starts the
  // boxes at 34 and 54, and both end at 74.
  int av0 = 6, bv0 = h - h / 4 - 6;
  switch (vertical) {
    case 1: av0 = bv0 = 6; break;
    case 2: av0 = h / 2 - h / 4, bv0 = h / 2 - h / 8; break;
    case 3: av0 = h - h / 2 - 6, bv0 = h - h / 4 - 6; break;
    default: break;
  }
  const Rect a{item.top + av0, item.left + ah0, item.top + av0 + ah, item.left + ah0 + aw};
  const Rect b{item.top + bv0, item.left + bh0, item.top + bv0 + bh, item.left + bh0 + bw};
  return {a, b};
}

void DrawAlignSample(HostDialogRef, int32_t, const Rect& rect, HostUserItemEvent& event) {
  if (event.code != kUserItemDraw) {
    event.reply = kUserItemNotHandled;
    event.following = 0;
    return;
  }
  const ScopedColours colours;
  const ScopedPen pen;
  TbxPenNormal();
  TbxForeColor(ClassicColour::kWhite);
  TbxPaintRect(rect);
  const auto [a, b] = AlignSampleBoxes(rect, gAlignSample.horizontal, gAlignSample.vertical);
  // Box b is painted last and covers a where the two overlap, as they do when both are centred.
  for (const auto& [box, colour] :
       {std::pair{a, ClassicColour::kRed}, std::pair{b, ClassicColour::kYellow}}) {
    TbxForeColor(colour);
    TbxPaintRect(box);
    TbxForeColor(ClassicColour::kBlack);
    TbxFrameRect(box);
  }
}

int16_t MapVisibleTableIndex(int32_t line) {
  int16_t count = 0;
  if (HostCountTables(count)) return 0;
  int32_t seen = 0;
  for (int16_t table = 1; table <= count; ++table) {
    HostTableProperties properties;
    if (HostGetTableProperties(table, properties) == 0 && properties.visible && ++seen == line)
      return table;
  }
  return 0;
}

int32_t TableToVisibleIndex(int16_t table) {
  int16_t count = 0;
  if (HostCountTables(count)) return 0;
  int32_t seen = 0;
  for (int16_t at = 1; at <= count; ++at) {
    HostTableProperties properties;
    if (HostGetTableProperties(at, properties) || !properties.visible) continue;
    ++seen;
    if (at == table) return seen;
  }
  return 0;
}

int16_t MapVisibleFieldIndex(int16_t table, int32_t line, std::span<const int16_t> excludedTypes) {
  int16_t count = 0;
  if (HostCountFields(table, count)) return -1;
  // Asked once before the loop, as the answer decides for all fields whether invisible ones take
  // up a line.
  const bool listsInvisible = HostListsInvisibleFields();
  int32_t seen = 0;
  for (int16_t field = 1; field <= count; ++field) {
    HostFieldInfo info;
    if (HostGetFieldInfo(table, field, info)) continue;
    if ((info.attributes & kHostFieldInvisible) && !listsInvisible) continue;
    if (std::ranges::find(excludedTypes, info.type) != excludedTypes.end()) continue;
    if (++seen == line) return field;
  }
  return 0;
}

Error ImportClipboardTable(ChartArea& area, std::string_view text, int16_t categoryColumn,
                           std::vector<ChartSeries>& series, ChartDataArray& categories,
                           ChartDataArray& names) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  int32_t columns = 0, lines = 0;
  if (text.empty() || !MeasureTextTable(columns, lines, text) || lines < 2)
    return kErrChartTextNotTable;
  // Filled here first, so a failed import leaves the caller's categories and names as they were.
  ChartDataArray labels, titles;
  if (const Error error = ImportChartDataFromText(area, text, int32_t(text.size()), categoryColumn,
                                                  int16_t(lines - 1), series, labels, titles))
    return error;
  categories = std::move(labels);
  names = std::move(titles);
  return kNoErr;
}

Error DoPublishDialog(ChartArea&, PString<31>& name) {
  ChartDialogRun run("ct_HLPublish", kNoDialogTitle);
  if (const Error error = CheckDialogRoutine(run)) return error;
  if (!run.Run()) return kChartCancelled;
  const std::string typed = run.Text("vName");
  // A name is required, so confirming with an empty one counts as cancelling.
  if (typed.empty()) return kChartCancelled;
  name = std::string_view(typed).substr(0, 31);
  return kNoErr;
}

// Lists each published item in the area's order and with the picture kind; unlike the object
// links, equal names are not merged.
LinkLists BuildPublishedItemLists(const ChartArea& area) {
  LinkLists lists;
  for (const PublishedItem& item : area.publishedItems)
    AddLink(lists, item.name.View(), kLinkPictureKind);
  return lists;
}

LinkLists BuildObjectLinkLists(const ChartArea& area) {
  LinkLists lists;
  CollectObjectLinks(area.objects, lists);
  return lists;
}

Error DoChooseLinkDialog(ChartArea& area, int16_t titleItem, LinkLists (*builder)(const ChartArea&),
                         LinkRecord& link) {
  ChartDialogRun run("ct_HLChoose", kNoDialogTitle);
  if (const Error error = CheckDialogRoutine(run)) return error;
  run.SetText("vTitle", TbxGetIndString(kChartDialogTitles, titleItem).View());
  // Built only after the check that the form opened, and kept until the end because the chosen
  // line indexes it.
  const LinkLists lists = builder(area);
  FillLinkLists(run, lists);
  run.SetValue("vList", 0);
  run.Enable("vOK", false);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (run.Hit(step, "vList")) run.Enable("vOK", run.Value("vList") >= 1);
  });
  const int32_t line = run.Value("vList");
  if (!confirmed || line < 1 || size_t(line) > lists.names.size()) return kChartCancelled;
  link = {lists.kinds[size_t(line - 1)], lists.names[size_t(line - 1)]};
  return kNoErr;
}

Error ChooseSubscribeLink(ChartArea& area, int16_t titleItem, LinkRecord& link) {
  return DoChooseLinkDialog(area, titleItem, BuildPublishedItemLists, link);
}

Error ChooseLinkToCancel(ChartArea& area, int16_t titleItem, LinkRecord& link) {
  return DoChooseLinkDialog(area, titleItem, BuildObjectLinkLists, link);
}

}  // namespace zq
