#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_arguments.h"

// The chart commands: the host's language drives the module by numbered selectors. Each selector
// has a routine, bound to an area (its first argument names the area, -1 the default one, and
// its own arguments follow from 1) or global (its arguments from 0). The last error is kept for
// each calling process until its next success, and a failing command is reported to the
// procedure that the host named.

namespace zq {

// The command errors; their texts are the items of the same number in kChartCommandErrors.
enum CommandError : int16_t {
  kCmdHostTooOld = -9996,
  kCmdNoElements = -109,
  kCmdNoArea = 1,
  kCmdTextNotStored = 2,
  kCmdNoSuchItem = 3,
  kCmdItemDisabled = 4,
  kCmdNoSuchLink = 5,
  kCmdNoSuchTable = 6,
  kCmdNoSuchField = 7,
  kCmdNoPictureGiven = 8,
  kCmdBadReference = 11,
  kCmdNoSuchObject = 12,
  kCmdWrongObjectType = 13,
  kCmdNoSuchMember = 14,
  kCmdNothingSelected = 15,
  kCmdNoObjects = 16,
  kCmdCancelled = 20,
  kCmdUnknownLinkFormat = 21,
  kCmdOffPage = 23,
  kCmdLinkNameTaken = 37,
  kCmdTooFewCategories = 27,
  kCmdTooManyCategories = 28,
  kCmdBadValueCount = 29,
  kCmdTooManySeries = 30,
  kCmdBadChartKind = 31,
  kCmdBadPlacement = 32,
  kCmdNotALabelField = 33,
  kCmdNotAValueField = 34,  // also: a step of a scale that is not above 0
  kCmdBadArrays = 35,
  kCmdObjectsDisagree = 36,
  kCmdEmptyText = 38,
  kCmdBadRect = 39,
  kCmdBadCorner = 40,
  kCmdBadComponent = 41,
  kCmdNegativeColour = 42,
  kCmdNothingToChange = 45,
  kCmdBadAxis = 47,
  kCmdBadGrid = 48,
  kCmdNoEditedText = 46,
  kCmdBadPointCount = 49,
  kCmdPathTooLong = 53,
  kCmdWrongFieldType = 54,
  kCmdBadTextRange = 58,
  kCmdNoPrintRecord = 59,
  kCmdBadPoint = 50,
  kCmdNoAttribute = 52,
  kCmdKindAnswersNot = 55,
  kCmdNotAvailable = 63,  // a command of the interface that this module does not run yet
  kCmdNoSelectedRecords = 65,
};
inline constexpr int16_t kCmdLastErrorWithText = 66;

inline constexpr int32_t kDefaultAreaReference = -1;

// The selectors of the interface that the commands and the module treat by name.
enum ChartCommandSelector : int32_t {
  kOpenChartDocumentSelector = 2,
  kSaveChartDocumentSelector = 3,
  kResetAreaSelector = 4,
  kLoadFromFieldSelector = 5,
  kCopyAreaSelector = 6,
  kLoadFromBlobSelector = 7,
  kSaveToFieldSelector = 8,
  kObjectsPictureSelector = 9,
  kNewAreaSelector = 10,
  kDisposeAreaSelector = 11,
  kDocumentBoundsSelector = 12,
  kLastErrorSelector = 13,
  kSetErrorProcedureSelector = 14,
  kSetEventMaskSelector = 15,
  kSetEventProcedureSelector = 16,
  kLastAreaEventSelector = 17,
  kSetAreaNameSelector = 18,
  kMenuCommandSelector = 19,
  kMenuItemStateSelector = 20,
  kMenuRestrictionsSelector = 21,
  kMenuItemAllowedSelector = 22,
  kGetViewOptionSelector = 23,
  kSetViewOptionSelector = 24,
  kSetEditFlagsSelector = 25,
  kNewChartFromFieldsSelector = 26,
  kNewChartFromArraysSelector = 27,
  kNewChartFromThreeFieldsSelector = 28,
  kPublishObjectsSelector = 51,
  kUnpublishLinkSelector = 52,
  kPlaceSubscribedLinkSelector = 53,
  kCancelLinkSelector = 54,
  kLinkOptionsSelector = 55,
  kNewTextSelector = 58,
  kNewLineSelector = 59,
  kNewRectSelector = 60,
  kNewOvalSelector = 61,
  kNewPolygonSelector = 62,
  kNewPictureSelector = 63,
  kListMemberSelector = 64,
  kObjectsKindSelector = 65,
  kGetTagSelector = 66,
  kSetTagSelector = 67,
  kObjectsBoundsSelector = 68,
  kGetTextSelector = 69,
  kSetTextSelector = 70,
  kGetPenSelector = 71,
  kSetPenSelector = 72,
  kGetFillSelector = 73,
  kSetFillSelector = 74,
  kSelectObjectsSelector = 75,
  kMoveObjectsSelector = 76,
  kSizeObjectsSelector = 77,
  kMakeColourSelector = 78,
  kSplitColourSelector = 79,
  kPaletteColourSelector = 80,
  kFindPaletteColourSelector = 81,
  kPutPictureSelector = 82,
  kGetPictureSelector = 83,
  kFontNameSelector = 84,
  kFontNumberSelector = 85,
  kCountObjectsSelector = 88,
  kAlignObjectsSelector = 99,
  kGetTextSelectionSelector = 100,
  kSetTextSelectionSelector = 101,
  kLinkTextRangeSelector = 102,
  kInsertLinkedTextSelector = 103,
  kSetPensOfObjectsSelector = 118,
  kGetPageSizeSelector = 106,
  kSetPageSizeSelector = 107,
  kPrintAreaSelector = 56,
  kPrintAreaMergedSelector = 57,
  kGetAreaDefaultsSelector = 104,
  kSetAreaDefaultsSelector = 105,
  kSetFillsOfObjectsSelector = 119,
};

using AreaCommand = int16_t (*)(ChartArea& area, int32_t& result, ChartCommandArguments& args);
using GlobalCommand = int16_t (*)(ChartArea* defaultArea, int32_t& result,
                                  ChartCommandArguments& args);
struct ChartCommandRoutine {
  AreaCommand area = nullptr;
  GlobalCommand global = nullptr;
};

// Both null for a selector without a routine.
ChartCommandRoutine GetCommandRoutine(int32_t selector);
// Runs one routine; 1 when the area reference names no area of the module, 0 without a routine.
int16_t CallCommandRoutine(int32_t selector, ChartCommandArguments& args, int32_t& result);
// The entry from the module's dispatcher.
void ExecuteChartCommand(int32_t selector, ChartCommandArguments* args, ChartCallResult* result);

// Makes the module send its command selectors here, and registers the chart kinds.
void InstallChartEngine();

}  // namespace zq
