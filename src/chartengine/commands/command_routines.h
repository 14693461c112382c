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

// Published items.
int16_t PublishObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t UnpublishLink(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t CancelLinkByName(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetObjectsLinkOptions(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t PlaceSubscribedLink(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t LinkTextRangeToField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t InsertLinkedText(ChartArea& area, int32_t& result, ChartCommandArguments& args);
// The format, by a line number of one or two digits or by its text, becomes the reference's
// second part; the date and time lines of the list also set its date or time format.
void ApplyFieldFormat(ChartArea& area, std::string_view name, FieldTextRecord& reference);

// The area's menus and tools, by command number.
int16_t DoChartMenuCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetChartMenuItemState(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetMenuRestrictionsActive(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetMenuItemAllowed(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Areas: fields, blobs, pictures, areas without a window, events, view options, page size.
int16_t ResetChartArea(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t OpenChartDocument(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SaveChartDocument(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t PrintChartArea(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t PrintChartAreaMerged(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetAreaChartDefaults(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetAreaChartDefaults(ChartArea& area, int32_t& result, ChartCommandArguments& args);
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
int16_t AlignObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t CountListObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t GetTextSelectionCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t SetTextSelectionCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);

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

// Charts made from the host's data, and what they check on the way.
int16_t NewChartFromFields(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewChartFromArrays(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewChartFromThreeFields(ChartArea& area, int32_t& result, ChartCommandArguments& args);
int16_t NewChartFromHostData(ChartArea& area, int32_t& result, ChartCommandArguments& args);
// 6 for a table that the host does not have or does not show.
int16_t CheckChartTable(ChartArea& area, int16_t table);
// 7 for a hidden field; a label field must be able to label a chart (33), a value field must be
// numeric or a date (34).
int16_t CheckChartField(ChartArea& area, bool label, int16_t table, int16_t field);
// Element i of an array of field numbers, saturated to 16 bits.
int16_t HostArrayElementAsShort(ChartArea& area, int32_t index, const HostArray& array);
int16_t HostArrayToChartData(ChartArea& area, const HostArray& array, ChartDataArray& out);
// Series s takes the values s * n + 1 to s * n + n, n being the category count.
int16_t FillSeriesFromValueArray(ChartArea& area, int32_t categoryCount, const HostArray& values,
                                 std::vector<ChartSeries>& series);

// The getter or setter of one setting of a chart object, by its selector; none for another
// selector.
AreaCommand FindSettingCommand(int32_t selector);

}  // namespace zq
