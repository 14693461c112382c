/*
 * Runs a chart command from its selector: the selector is resolved to a routine, the routine is
 * called with its area, and the outcome is stored, recorded for the caller and reported to the
 * host's error procedure. Routines come in two kinds, those that need a valid area, named by
 * argument 0, and global ones, which get the default area or null. The state between commands
 * lives in gChart: the last result, one failing code per caller and the error procedure's name.
 * The installer connects this code and the chart engine's other entry points to the hooks through
 * which they are called.
 */
#include "chartengine/commands/command_table.h"

#include <algorithm>
#include <array>

#include "chart/editor/area_clicks.h"
#include "chart/host/host_services.h"
#include "chart/links/linked_data.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/undo.h"
#include "chart/view/area_port.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/chart_placement.h"
#include "chartengine/commands/command_routines.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/editing/linked_objects_data.h"
#include "chartengine/editing/links_menu.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

// Selectors 2 to 119 from index 0; 500 apart.
constexpr int32_t kFirstSelector = 2;
constexpr int32_t kLastTableSelector = 119;
constexpr int32_t kHostDataSelector = 500;

struct TableEntry {
  int32_t selector;
  ChartCommandRoutine routine;
};

// Area and Global each fill one of the two pointers and leave the other null. CallCommandRoutine
// picks the way to call by the pointer that is set, and a routine with neither stands for an
// unknown selector.
constexpr ChartCommandRoutine Area(AreaCommand routine) { return {routine, nullptr}; }
constexpr ChartCommandRoutine Global(GlobalCommand routine) { return {nullptr, routine}; }

// The built routines; every other selector of the interface answers that it is not available.
constexpr TableEntry kBuiltRoutines[] = {
    {kOpenChartDocumentSelector, Area(OpenChartDocument)},
    {kSaveChartDocumentSelector, Area(SaveChartDocument)},
    {kResetAreaSelector, Area(ResetChartArea)},
    {kPrintAreaSelector, Area(PrintChartArea)},
    {kPrintAreaMergedSelector, Area(PrintChartAreaMerged)},
    {kGetAreaDefaultsSelector, Area(GetAreaChartDefaults)},
    {kSetAreaDefaultsSelector, Area(SetAreaChartDefaults)},
    {kLoadFromFieldSelector, Area(LoadAreaFromField)},
    {kCopyAreaSelector, Global(CopyChartArea)},
    {kLoadFromBlobSelector, Area(LoadAreaFromBlob)},
    {kSaveToFieldSelector, Area(SaveObjectsToField)},
    {kObjectsPictureSelector, Area(GetObjectsPicture)},
    {kNewAreaSelector, Global(NewChartArea)},
    {kDisposeAreaSelector, Global(DisposeChartArea)},
    {kDocumentBoundsSelector, Area(GetDocumentBounds)},
    {kSetEventMaskSelector, Area(SetAreaEventMask)},
    {kSetEventProcedureSelector, Global(SetEventProcedureName)},
    {kLastAreaEventSelector, Area(GetLastAreaEvent)},
    {kSetAreaNameSelector, Area(SetAreaName)},
    {kPublishObjectsSelector, Area(PublishObjects)},
    {kUnpublishLinkSelector, Area(UnpublishLink)},
    {kPlaceSubscribedLinkSelector, Area(PlaceSubscribedLink)},
    {kCancelLinkSelector, Area(CancelLinkByName)},
    {kLinkOptionsSelector, Area(SetObjectsLinkOptions)},
    {kMenuCommandSelector, Area(DoChartMenuCommand)},
    {kMenuItemStateSelector, Area(GetChartMenuItemState)},
    {kMenuRestrictionsSelector, Area(SetMenuRestrictionsActive)},
    {kMenuItemAllowedSelector, Area(SetMenuItemAllowed)},
    {kGetViewOptionSelector, Area(GetViewOption)},
    {kSetViewOptionSelector, Area(SetViewOption)},
    {kSetEditFlagsSelector, Area(SetAreaEditFlags)},
    {kGetPageSizeSelector, Area(GetPageSize)},
    {kSetPageSizeSelector, Area(SetPageSize)},
    {kSetErrorProcedureSelector, Global(SetErrorProcedureName)},
    {kNewTextSelector, Area(NewTextObjectCommand)},
    {kNewLineSelector, Area(NewLineObjectCommand)},
    {kNewRectSelector, Area(NewRectObjectCommand)},
    {kNewOvalSelector, Area(NewOvalObjectCommand)},
    {kNewPolygonSelector, Area(NewPolygonObjectCommand)},
    {kNewPictureSelector, Area(NewPictureObjectCommand)},
    {kListMemberSelector, Area(GetListMemberId)},
    {kObjectsKindSelector, Area(GetObjectsKind)},
    {kGetTagSelector, Area(GetObjectsTag)},
    {kSetTagSelector, Area(SetObjectsTag)},
    {kObjectsBoundsSelector, Area(GetObjectsBounds)},
    {kGetTextSelector, Area(GetTextAttributesCommand)},
    {kSetTextSelector, Area(SetTextAttributesCommand)},
    {kGetPenSelector, Area(GetPenAttributesCommand)},
    {kSetPenSelector, Area(SetPenAttributesCommand)},
    {kGetFillSelector, Area(GetFillAttributesCommand)},
    {kSetFillSelector, Area(SetFillAttributesCommand)},
    {kSelectObjectsSelector, Area(SelectObjectsCommand)},
    {kMoveObjectsSelector, Area(MoveObjectsCommand)},
    {kSizeObjectsSelector, Area(SetObjectsSizeCommand)},
    {kAlignObjectsSelector, Area(AlignObjectsCommand)},
    {kMakeColourSelector, Global(MakeColour)},
    {kSplitColourSelector, Global(SplitColour)},
    {kPaletteColourSelector, Global(GetPaletteColour)},
    {kFindPaletteColourSelector, Global(FindPaletteColour)},
    {kPutPictureSelector, Global(PutPictureOnClipboard)},
    {kGetPictureSelector, Global(GetPictureFromClipboard)},
    {kFontNameSelector, Global(GetFontNameCommand)},
    {kFontNumberSelector, Global(GetFontNumberCommand)},
    {kCountObjectsSelector, Area(CountListObjects)},
    {kGetTextSelectionSelector, Area(GetTextSelectionCommand)},
    {kSetTextSelectionSelector, Area(SetTextSelectionCommand)},
    {kLinkTextRangeSelector, Area(LinkTextRangeToField)},
    {kInsertLinkedTextSelector, Area(InsertLinkedText)},
    {kSetPensOfObjectsSelector, Area(SetPenAttributesOfObjects)},
    {kSetFillsOfObjectsSelector, Area(SetFillAttributesOfObjects)},
    {kNewChartFromFieldsSelector, Area(NewChartFromFields)},
    {kNewChartFromArraysSelector, Area(NewChartFromArrays)},
    {kNewChartFromThreeFieldsSelector, Area(NewChartFromThreeFields)},
    {kHostDataSelector, Area(NewChartFromHostData)},
};

// Selectors of the interface whose routines are global; the others are bound to an area.
constexpr int32_t kGlobalSelectors[] = {6, 10, 11, 14, 16, 78, 79, 80, 81, 82, 83, 84, 85};

// Null before the globals exist or while there is no template area. Global routines receive this
// pointer unchecked, so they must allow for null; area routines are refused with kCmdNoArea
// instead.
ChartArea* DefaultArea() { return gChart ? gChart->templateArea : nullptr; }

// The caller's entry holds its last failing code; a success removes it.
void RecordCommandError(Error error) {
  const int32_t caller = HostGetCallerId();
  // Without a caller id there is nothing to file the code under, and it remains in lastResult
  // alone.
  if (caller == 0) return;
  auto& entries = gChart->callerErrors;
  const auto entry = std::ranges::find(entries, caller, &CallerErrorEntry::caller);
  if (error == kNoErr) {
    if (entry != entries.end()) entries.erase(entry);
  } else if (entry != entries.end()) {
    // The entry is overwritten in place, which keeps one entry per caller. If caller 7 fails with
    // 11 and then with 15, its entry reads 15, and its next success removes it.
    entry->error = error;
  } else {
    entries.push_back({caller, error});
  }
}

// The texts are numbered from 1 like the codes. Codes outside the list, kNoErr among them, give an
// empty text.
std::string CommandErrorText(Error error) {
  if (error < 1 || error > kCmdLastErrorWithText) return {};
  return std::string(TbxGetIndString(kChartCommandErrors, error).View());
}

// The host's error procedure gets the current area, the code and its text.
void ReportCommandError(Error error) {
  // The procedure is looked up by name at each failure, so the name may be set before the host has
  // such a procedure. While none is found, the report is dropped silently.
  const int32_t procedure = HostFindProcedure(gChart->errorProcName.View());
  if (procedure < 1) return;
  const ChartArea* current = gChart->currentArea;
  const std::vector<HostParameterCell> cells = {
      {},
      {9, int32_t(current ? ObjectId(current->id) : 0)},
      {9, int32_t(error)},
      {24, Str255(CommandErrorText(error))},
  };
  // A failure of the error procedure itself is discarded and does not replace the code of the
  // command being reported.
  IgnoreError(HostCallProcedureWithCells(procedure, cells));
}

// Selector 13: the caller's last failing code, else the last result, with its text.
void GetLastCommandError(ChartCommandArguments* args, ChartCallResult* result) {
  Error error = gChart->lastResult;
  if (const int32_t caller = HostGetCallerId()) {
    const auto& entries = gChart->callerErrors;
    if (const auto entry = std::ranges::find(entries, caller, &CallerErrorEntry::caller);
        entry != entries.end())
      error = entry->error;
  }
  if (result) result->value = error;
  if (args) args->SetText(0, CommandErrorText(error));
}

// The area's port current and clipped to the port for the routine, the user's pending edit
// committed (but for a menu command, which undoes or redoes it).
Error CallAreaRoutine(AreaCommand routine, int32_t selector, ChartCommandArguments& args,
                      int32_t& result) {
  const int32_t reference = args.Long(0);
  ChartArea* area = reference == kDefaultAreaReference ? DefaultArea() : FindChartArea(reference);
  if (!area || !SelectCurrentArea(area)) return kCmdNoArea;
  Port* drawing = AreaDrawingPort(*area);
  // The guard has to live until the routine returns, so it is a named local. An area without a
  // drawing port runs in the port that is already current.
  const ScopedPort port(drawing ? drawing : TbxGetPort());
  if (selector != kMenuCommandSelector) CommitUndoState(*area);
  return routine(*area, result, args);
}

// Bound as an area routine, this answer still passes through CallAreaRoutine, so a bad area
// reference gives kCmdNoArea first. The global twin answers without looking at an area.
Error NotAvailable(ChartArea&, int32_t&, ChartCommandArguments&) { return kCmdNotAvailable; }
Error NotAvailableGlobally(ChartArea*, int32_t&, ChartCommandArguments&) {
  return kCmdNotAvailable;
}

}  // namespace

// The table is searched first, then the settings, and the selector range last, so a setting need
// not lie between 2 and 119. A selector found nowhere, such as 120 if it is no setting, gives an
// empty routine.
ChartCommandRoutine GetCommandRoutine(int32_t selector) {
  for (const TableEntry& entry : kBuiltRoutines)
    if (entry.selector == selector) return entry.routine;
  if (const AreaCommand setting = FindSettingCommand(selector)) return Area(setting);
  const bool inInterface = (selector >= kFirstSelector && selector <= kLastTableSelector &&
                            selector != kLastErrorSelector) ||
                           selector == kHostDataSelector;
  if (!inInterface) return {};
  if (std::ranges::find(kGlobalSelectors, selector) != std::end(kGlobalSelectors))
    return Global(NotAvailableGlobally);
  return Area(NotAvailable);
}

// A selector without a routine counts as success and leaves the result as it was.
Error CallCommandRoutine(int32_t selector, ChartCommandArguments& args, int32_t& result) {
  const ChartCommandRoutine routine = GetCommandRoutine(selector);
  if (routine.area) return CallAreaRoutine(routine.area, selector, args, result);
  if (routine.global) return routine.global(DefaultArea(), result, args);
  return kNoErr;
}

void ExecuteChartCommand(int32_t selector, ChartCommandArguments* args, ChartCallResult* result) {
  if (!gChart) return;
  if (selector == kLastErrorSelector) {
    GetLastCommandError(args, result);
    return;
  }
  ChartCommandArguments none;
  // The routine works on a copy that starts from the caller's value, so a routine that sets no
  // result hands the old value back.
  int32_t value = result ? result->value : 0;
  // Cleared first so that code running within the routine does not read the previous command's
  // failure as its own.
  gChart->lastResult = kNoErr;
  gChart->lastResult = CallCommandRoutine(selector, args ? *args : none, value);
  if (result) result->value = value;
  if (args && args->resultHandle) {
    if (result) {
      // The caller gets a new handle made from the bytes, while the bytes in the arguments are
      // dropped below, so that reused arguments do not deliver the same picture twice. An error
      // from the routine itself takes precedence over a memory error here.
      result->picture = TbxNewHandleFrom(*args->resultHandle);
      // A result that could not be handed over is no success.
      if (!result->picture && gChart->lastResult == 0) gChart->lastResult = TbxMemError();
    }
    args->resultHandle.reset();
  }
  // Recorded before the error procedure is called, since a command issued from that procedure
  // would overwrite lastResult.
  RecordCommandError(gChart->lastResult);
  if (gChart->lastResult != kNoErr && !gChart->errorProcName.empty())
    ReportCommandError(gChart->lastResult);
}

// This sets hooks and registers kinds but does not create gChart. Commands that arrive through the
// hook before gChart exists return at once and leave their result untouched.
void InstallChartEngine() {
  gExecuteChartCommand = ExecuteChartCommand;
  gDrawChartObject = DrawChartObject;
  gChartKindCalls = {.changeKindFromMenu = ChangeChartTypeFromMenu,
                     .newChartFromDialog = NewChartFromDialog,
                     .dragChartPart = DragChartPart,
                     .drawChartFeedback = DrawChartObjectFeedback};
  InstallLinksMenu();
  gReplaceLinkedChartData = ReplaceLinkedChartData;
  RegisterChartKinds();
}

Error SetErrorProcedureName(ChartArea*, int32_t&, ChartCommandArguments& args) {
  // A longer name is cut to its first 31 characters, the capacity of the string, and the procedure
  // is then looked up by the shortened name. An empty name turns the reporting off, while codes
  // are still recorded for selector 13.
  gChart->errorProcName = PString<31>(std::string_view(args.Text(0)).substr(0, 31));
  return kNoErr;
}

}  // namespace zq
