#pragma once

#include "chartengine/commands/command_table.h"

// The routines of the command table, by family.

namespace zq {

// Errors and global utilities.
int16_t SetErrorProcedureName(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t MakeColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
int16_t SplitColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);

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
int16_t GetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetPenAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetFillAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);

}  // namespace zq
