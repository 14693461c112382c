#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_arguments.h"
#include "platform/system/error.h"

// The chart commands: the host's language drives the module by numbered selectors. Each selector
// has a routine, bound to an area (its first argument names the area, -1 the default one, and
// its own arguments follow from 1) or global (its arguments from 0). The last error is kept for
// each calling process until its next success, and a failing command is reported to the
// procedure that the host named.

namespace zq {

// The command errors; their texts are the items of the same number in kChartCommandErrors.
inline constexpr Error kCmdHostTooOld{-9996};
inline constexpr Error kCmdNoElements{-109};
inline constexpr Error kCmdNoArea{1};
inline constexpr Error kCmdTextNotStored{2};
inline constexpr Error kCmdNoSuchItem{3};
inline constexpr Error kCmdItemDisabled{4};
inline constexpr Error kCmdNoSuchLink{5};
inline constexpr Error kCmdNoSuchTable{6};
inline constexpr Error kCmdNoSuchField{7};
inline constexpr Error kCmdNoPictureGiven{8};
inline constexpr Error kCmdBadReference{11};
inline constexpr Error kCmdNoSuchObject{12};
inline constexpr Error kCmdWrongObjectType{13};
inline constexpr Error kCmdNoSuchMember{14};
inline constexpr Error kCmdNothingSelected{15};
inline constexpr Error kCmdNoObjects{16};
inline constexpr Error kCmdCancelled{20};
inline constexpr Error kCmdUnknownLinkFormat{21};
inline constexpr Error kCmdOffPage{23};
inline constexpr Error kCmdLinkNameTaken{37};
inline constexpr Error kCmdTooFewCategories{27};
inline constexpr Error kCmdTooManyCategories{28};
inline constexpr Error kCmdBadValueCount{29};
inline constexpr Error kCmdTooManySeries{30};
inline constexpr Error kCmdBadChartKind{31};
inline constexpr Error kCmdBadPlacement{32};
inline constexpr Error kCmdNotALabelField{33};
inline constexpr Error kCmdNotAValueField{34};  // also: a step of a scale that is not above 0
inline constexpr Error kCmdBadArrays{35};
inline constexpr Error kCmdObjectsDisagree{36};
inline constexpr Error kCmdEmptyText{38};
inline constexpr Error kCmdBadRect{39};
inline constexpr Error kCmdBadCorner{40};
inline constexpr Error kCmdBadComponent{41};
inline constexpr Error kCmdNegativeColour{42};
inline constexpr Error kCmdNothingToChange{45};
inline constexpr Error kCmdBadAxis{47};
inline constexpr Error kCmdBadGrid{48};
inline constexpr Error kCmdNoEditedText{46};
inline constexpr Error kCmdBadPointCount{49};
inline constexpr Error kCmdPathTooLong{53};
inline constexpr Error kCmdWrongFieldType{54};
inline constexpr Error kCmdBadTextRange{58};
inline constexpr Error kCmdNoPrintRecord{59};
inline constexpr Error kCmdBadPoint{50};
inline constexpr Error kCmdNoAttribute{52};
inline constexpr Error kCmdKindAnswersNot{55};
// A command of the interface that this module does not run yet, or one whose dialog the host
// does not run.
inline constexpr Error kCmdNotAvailable{63};
inline constexpr Error kCmdNoSelectedRecords{65};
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

using AreaCommand = Error (*)(ChartArea& area, int32_t& result, ChartCommandArguments& args);
using GlobalCommand = Error (*)(ChartArea* defaultArea, int32_t& result,
                                ChartCommandArguments& args);
struct ChartCommandRoutine {
  AreaCommand area = nullptr;
  GlobalCommand global = nullptr;
};

// Both null for a selector without a routine.
ChartCommandRoutine GetCommandRoutine(int32_t selector);
// Runs one routine; 1 when the area reference names no area of the module, 0 without a routine.
Error CallCommandRoutine(int32_t selector, ChartCommandArguments& args, int32_t& result);
// The entry from the module's dispatcher.
void ExecuteChartCommand(int32_t selector, ChartCommandArguments* args, ChartCallResult* result);

// Makes the module send its command selectors here, and registers the chart kinds.
void InstallChartEngine();

}  // namespace zq
