#pragma once

#include "chartengine/commands/command_table.h"

// The routines of the command table, by family.

namespace zq {

// Errors and global utilities.
int16_t SetErrorProcedureName(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t MakeColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t SplitColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t GetPaletteColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t FindPaletteColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t PutPictureOnClipboard(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t GetPictureFromClipboard(ChartArea* defaultArea, int32_t& result,
                                ChartCommandArguments& args);
int16_t GetFontNameCommand(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t GetFontNumberCommand(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);

// Areas: fields, blobs, pictures, areas without a window, events, view options, page size.
int16_t ResetChartArea(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t CopyChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t LoadAreaFromField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t LoadAreaFromBlob(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SaveObjectsToField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetObjectsPicture(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t DisposeChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t GetDocumentBounds(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetAreaEventMask(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetEventProcedureName(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t GetLastAreaEvent(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetAreaName(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetViewOption(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetViewOption(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetAreaEditFlags(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetPageSize(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetPageSize(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Objects: creation, members, bounds, selection and geometry.
int16_t NewTextObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewLineObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewRectObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewOvalObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewPolygonObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewPictureObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetListMemberId(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetObjectsBounds(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SelectObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t MoveObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetObjectsSizeCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t CountListObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Attributes.
int16_t GetObjectsKind(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetObjectsTag(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetObjectsTag(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetTextAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetTextAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetPenAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetFillAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);

}  // namespace zq
