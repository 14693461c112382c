#include <algorithm>

#include "chart/documents/area_printing.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/field_storage.h"
#include "chart/documents/file_menu.h"
#include "chart/documents/page_setup.h"
#include "chart/documents/save_question.h"
#include "chart/host/host_services.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/area_port.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"
#include "platform/graphics/port.h"
#include "platform/memory/memory.h"

// The commands on an area as a whole: loading it from and storing it into fields and blobs,
// pictures of its objects, areas without a window, events, names, view options and page sizes.

namespace zq {
namespace {

constexpr Error kCmdBadTable{6};
constexpr Error kCmdBadField{7};
constexpr Error kCmdNotPictureField{54};
constexpr Error kCmdBadViewOption{62};

// The references of selectors 8 and 9 beyond those of every object command.
constexpr int32_t kReferAllWithSettings = -2;
constexpr int32_t kReferPictureOnly = -3;

bool HoldsPictures(int16_t type) {
  return type == int16_t(HostFieldType::kPicture) || type == int16_t(HostFieldType::kBlob);
}

Error CheckPictureField(int16_t table, int16_t field) {
  if (table < 1) return kCmdBadTable;
  if (field < 1) return kCmdBadField;
  const int16_t type = HostGetFieldType(table, field);
  if (type < 0) return kCmdBadField;
  return HoldsPictures(type) ? kNoErr : kCmdNotPictureField;
}

Error LoadFromBytes(ChartArea& area, ByteSpan bytes) {
  if (const Error error = LoadAreaContentsFromBlob(area, true, bytes)) return error;
  MarkAreaModified(area);
  return kNoErr;
}

// The picture of the objects, then (unless only the picture is asked for) the blob with the
// area's settings when `withSettings`.
Result<Bytes> PictureWithBlob(ChartArea& area, const ObjectList& objects, bool pictureOnly,
                              bool withSettings, const ObjectList* blobObjects) {
  Result<Bytes> picture = MakePictureOfObjects(area, objects);
  if (!picture || pictureOnly) return picture;
  Bytes value = std::move(*picture);
  if (const Error error = WriteBlob(area, withSettings, blobObjects, value)) return error;
  return value;
}

// Copies of the objects that a reference names, in the area's order; the area's own list for -1
// and -2.
Error ObjectsOf(ChartArea& area, int32_t reference, ObjectList& copies, bool& whole) {
  whole = reference == kReferAllObjects || reference == kReferAllWithSettings ||
          reference == kReferPictureOnly;
  if (whole) return area.objects.empty() && reference == kReferAllObjects ? kCmdNoObjects : kNoErr;
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, false, reference, objects)) return error;
  for (const DrawObject* object : objects) copies.push_back(DuplicateObject(*object));
  return kNoErr;
}

}  // namespace

Error LoadAreaFromField(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int16_t table = args.Short(1), field = args.Short(2);
  if (const Error error = CheckPictureField(table, field)) return error;
  RawHandle handle;
  if (const Error error = HostGetFieldHandle(table, field, handle)) return error;
  const Bytes value(handle.Span().begin(), handle.Span().end());
  TbxDisposeHandle(handle);
  return LoadFromBytes(area, value);
}

Error LoadAreaFromBlob(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const Bytes* blob = args.Handle(1);
  if (!blob) return kCmdNoPictureGiven;
  return LoadFromBytes(area, *blob);
}

Error SaveObjectsToField(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int32_t reference = args.Long(1);
  const int16_t table = args.Short(2), field = args.Short(3), mode = args.Short(4);
  if (const Error error = CheckPictureField(table, field)) return error;
  const FieldTrailer trailer = ReadBlobTrailerFromField(table, field);
  ObjectList copies;
  bool whole = false;
  if (const Error error = ObjectsOf(area, reference, copies, whole)) return error;
  const ObjectList& objects = whole ? area.objects : copies;
  Result<Bytes> value = mode == 2 ? NewEmptyPicture() : MakePictureOfObjects(area, objects);
  if (!value) return value.GetError();
  if (const Error error = WriteBlob(area, reference == kReferAllWithSettings,
                                    mode == 1 ? nullptr : &objects, *value))
    return error;
  AppendFieldTrailer(trailer, *value);
  const RawHandle handle = TbxNewHandleFrom(*value);
  if (!handle) return kErrMemoryFull;
  const Error stored = HostPutFieldHandle(table, field, handle);
  TbxDisposeHandle(handle);
  if (stored == kNoErr && whole) RefreshPublishedItems(area, table, field);
  return stored;
}

Error GetObjectsPicture(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = 0;
  const int32_t reference = args.Long(1);
  ObjectList copies;
  bool whole = false;
  if (const Error error = ObjectsOf(area, reference, copies, whole)) return error;
  const ObjectList& objects = whole ? area.objects : copies;
  const bool pictureOnly = reference == kReferPictureOnly;
  Result<Bytes> value =
      PictureWithBlob(area, objects, pictureOnly, reference == kReferAllWithSettings, &objects);
  if (!value) return value.GetError();
  if (!pictureOnly) AppendFieldTrailer(FieldTrailer{}, *value);
  args.resultHandle = std::move(*value);
  return kNoErr;
}

Error NewChartArea(ChartArea*, int32_t& result, ChartCommandArguments&) {
  result = 0;
  ChartArea* made = NewAreaFromTemplate();
  if (!made) return kErrNoOffscreenPort;
  result = made->id;
  return kNoErr;
}

Error DisposeChartArea(ChartArea*, int32_t&, ChartCommandArguments& args) {
  ChartArea* area = FindChartArea(args.Long(0));
  if (!area || !SelectCurrentArea(area)) return kCmdNoArea;
  if (!area->options.madeByCommand || area == gChart->templateArea) return kNoErr;
  const std::unique_ptr<ChartArea> closed = CloseChartDocument(*area);
  args.SetNumber(0, 0);
  return kNoErr;
}

Error GetDocumentBounds(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const DocRect rect =
      args.Short(1) == 0 ? area.settings.documentRect : ScreenToDocRect(area, area.contentRect);
  RectToCommandCoordinates(area, &rect, 2, args);
  return kNoErr;
}

Error SetAreaEventMask(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  area.eventMask = uint32_t(args.Long(1));
  return kNoErr;
}

Error SetEventProcedureName(ChartArea*, int32_t&, ChartCommandArguments& args) {
  gChart->eventProcName = PString<31>(std::string_view(args.Text(0)).substr(0, 31));
  return kNoErr;
}

Error GetLastAreaEvent(ChartArea& area, int32_t& result, ChartCommandArguments&) {
  const int16_t code = int16_t(area.eventCode);
  result = code > 0 && code <= 32 ? int32_t(1u << (code - 1)) : 0;
  return kNoErr;
}

Error SetAreaName(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  area.eventProcName = PString<31>(std::string_view(args.Text(1)).substr(0, 31));
  return kNoErr;
}

Error GetViewOption(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const AreaDocumentSettings& s = area.settings;
  switch (args.Short(1)) {
    case 1: result = s.menuStripShown; break;
    case 2: result = s.chartButtonShown; break;
    case 3: result = s.toolButtonsShown; break;
    case 4: result = s.hScrollBarShown; break;
    case 5: result = s.vScrollBarShown; break;
    case 6: result = s.hScrollBarShown || s.vScrollBarShown; break;
    case 7: result = s.hRulerShown; break;
    case 8: result = s.vRulerShown; break;
    case 9: result = s.hRulerShown || s.vRulerShown; break;
    default: return kCmdBadViewOption;
  }
  return kNoErr;
}

namespace {

// Option 1, 2, 3, 6 or 9 (0 off, 2 toggles, any other on); `changed` when a flag moved.
Error SetViewOptionCore(ChartArea& area, int16_t option, int16_t value, bool& changed) {
  AreaDocumentSettings& s = area.settings;
  std::vector<bool*> flags;
  switch (option) {
    case 1: flags = {&s.menuStripShown}; break;
    case 2: flags = {&s.chartButtonShown}; break;
    case 3: flags = {&s.toolButtonsShown}; break;
    case 6: flags = {&s.hScrollBarShown, &s.vScrollBarShown}; break;
    case 9: flags = {&s.hRulerShown, &s.vRulerShown}; break;
    default: return kCmdBadViewOption;
  }
  const bool shown = *flags[0] || *flags.back();
  const bool wanted = value == 2 ? !shown : value != 0;
  MarkAreaModified(area);
  changed = false;
  for (bool* flag : flags) {
    changed |= *flag != wanted;
    *flag = wanted;
  }
  return kNoErr;
}

}  // namespace

Error SetViewOption(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  bool changed = false;
  if (const Error error = SetViewOptionCore(area, args.Short(1), args.Short(2), changed))
    return error;
  if (changed) {
    ComputeContentRect(area);
    LayoutRulerRects(area);
  }
  return kNoErr;
}

Error SetAreaEditFlags(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  if (const Error error = SetAreaDrawingMode(area, args.Short(1) != 0)) return error;
  if (args.Short(2) != 0 && area.displayMode == AreaDisplayMode::kCompact)
    area.displayMode = AreaDisplayMode::kInteractive;
  return kNoErr;
}

Error GetPageSize(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const DocRect& document = area.settings.documentRect;
  args.SetNumber(1, (double(document.right) - document.left) / kDocUnitsPerPixel);
  args.SetNumber(2, (double(document.top) - document.bottom) / kDocUnitsPerPixel);
  return kNoErr;
}

namespace {

constexpr int32_t kNewestHostFeatures = 18000;  // the host version from which areas reset

}  // namespace

Error ResetChartArea(ChartArea& area, int32_t&, ChartCommandArguments&) {
  if (HostGetVersion(kNewestHostFeatures) < kNewestHostFeatures) return kCmdHostTooOld;
  ChartArea* model = gChart->templateArea;
  if (!model || model == &area) return kCmdNoArea;
  area.selection.reset();
  area.undo = UndoRecord();
  area.objects.clear();
  area.publishedItems.clear();
  area.zoomHistory.clear();
  return CopyAreaToArea(*model, area, kCopyBoth);
}

Error CopyChartArea(ChartArea*, int32_t&, ChartCommandArguments& args) {
  ChartArea* source = FindChartArea(args.Long(0));
  ChartArea* destination = FindChartArea(args.Long(1));
  if (!source || !destination || source == destination) return kCmdNoArea;
  return CopyAreaToArea(*source, *destination, args.Short(2));
}

namespace {

constexpr int32_t kSmallestPageSide = 73728;  // 72 pixels

}  // namespace

Error SetPageSize(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const std::optional<int32_t> width = ReadScaledArgument(args, 1);
  const std::optional<int32_t> height = ReadScaledArgument(args, 2);
  const int32_t limit = GetPrintableSizeLimit(area);
  const auto fits = [&](std::optional<int32_t> side) {
    return side && *side >= kSmallestPageSide && *side <= limit;
  };
  if (!fits(width) || !fits(height)) return kNoErr;
  MarkAreaModified(area);
  LayoutPrintPages(area, *width, *height);
  return kNoErr;
}

namespace {

// A path that a method names is used as it stands; one that would not fit the layer's 255
// characters is refused rather than cut into another file's name.
bool FitsAPath(std::string_view path) { return path.size() <= 255; }

}  // namespace

// A chart document replaces the area's; a picture is imported, into an emptied area unless it is
// added. Without a name the user chooses the file.
Error OpenChartDocument(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const std::string path = args.Text(1);
  const bool add = args.Short(2) != 0;
  ChosenFile file;
  if (path.empty()) {
    const std::optional<ChosenFile> chosen = AskNewDocumentFile(area);
    if (!chosen) return kCmdCancelled;
    file = *chosen;
  } else {
    if (!FitsAPath(path)) return kCmdPathTooLong;
    RegisterChartFileTypes();
    const Result<FileInfo> info = TbxGetFInfo(path, VolumeRef::kDefault);
    if (!info) return info.GetError();
    file = {info->type, VolumeRef::kDefault, Str255(path)};
  }
  const bool keep = file.type != kChartDocumentType && add;
  return OpenChartFileByType(area, keep, file.type, file.volume, file.name.View());
}

// A chart document, or (for another type of four characters) a picture of the objects or of
// the selected ones. Without a name the user chooses where the document goes.
Error SaveChartDocument(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const std::string path = args.Text(1);
  if (path.empty()) {
    const std::optional<ChosenFile> chosen = ChooseDocumentName(area);
    if (!chosen) return kCmdCancelled;
    return SaveAreaToFile(area, true, false, kChartDocumentType, chosen->volume,
                          chosen->name.View());
  }
  if (!FitsAPath(path)) return kCmdPathTooLong;
  const std::string typeText = args.Text(2);
  const FourCC type = typeText.size() == 4 ? MakeFourCC(typeText) : kChartDocumentType;
  return SaveAreaToFile(area, true, args.Short(3) != 0, type, VolumeRef::kDefault, path);
}

namespace {

// Prints on the area's print record, once for each selected record of `table` when it is 1 or
// more, with the progress dialog when the flag asks for it; the job dialog first when asked.
Error PrintWithRecord(ChartArea& area, int16_t table, bool showProgress, bool ask) {
  if (!area.printRecord) return kCmdNoPrintRecord;
  if (!ask) return PrintArea(area, showProgress, table);
  Result<PrintDestination> destination = DoPrintJobDialog(area);
  if (!destination) return destination.GetError();
  return PrintArea(area, showProgress, table, *destination);
}

}  // namespace

Error PrintChartArea(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return PrintWithRecord(area, 0, args.Short(1) != 0, args.Short(2) != 0);
}

// Table 0 asks the user for the table whose selected records the print goes through.
Error PrintChartAreaMerged(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  if (!area.printRecord) return kCmdNoPrintRecord;
  int16_t table = args.Short(1);
  if (table == 0 && !ChooseMergeTable(area, table)) return kCmdCancelled;
  if (table < 1) return kCmdNoSuchTable;
  return PrintWithRecord(area, table, args.Short(2) != 0, args.Short(3) != 0);
}

// The settings for new charts that the preferences edit: the kind-change alert, the page order
// and the kind of new charts. The fourth value names no setting that the area keeps: it reads as
// no value and is not stored.
Error GetAreaChartDefaults(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const AreaDocumentSettings& s = area.settings;
  args.SetNumber(1, s.kindChangeAlert);
  args.SetNumber(2, s.pagesAcrossFirst);
  args.SetNumber(3, s.defaultChartKind);
  args.SetNumber(4, kNoValue);
  return kNoErr;
}

Error SetAreaChartDefaults(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  MarkAreaModified(area);
  AreaDocumentSettings& s = area.settings;
  if (const int16_t alert = args.Short(1); alert >= 0) s.kindChangeAlert = alert > 0;
  if (const int16_t order = args.Short(2); order >= 0) s.pagesAcrossFirst = order > 0;
  const int16_t kind = args.Short(3);
  if (IsCreatableKind(kind)) s.defaultChartKind = kind;
  return kNoErr;
}

}  // namespace zq
