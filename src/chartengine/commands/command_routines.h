#pragma once

#include "chartengine/commands/command_table.h"

// The routines of the command table, by family.

namespace zq {

// Errors and global utilities.
Error SetErrorProcedureName(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error MakeColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error SplitColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetPaletteColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error FindPaletteColour(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error PutPictureOnClipboard(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetPictureFromClipboard(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetFontNameCommand(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetFontNumberCommand(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);

// Published items.
Error PublishObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error UnpublishLink(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error CancelLinkByName(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetObjectsLinkOptions(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error PlaceSubscribedLink(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error LinkTextRangeToField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error InsertLinkedText(ChartArea& area, int32_t& result, ChartCommandArguments& args);
// The format, by a line number of one or two digits or by its text, becomes the reference's
// second part; the date and time lines of the list also set its date or time format.
void ApplyFieldFormat(ChartArea& area, std::string_view name, FieldTextRecord& reference);

// The area's menus and tools, by command number.
Error DoChartMenuCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetChartMenuItemState(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetMenuRestrictionsActive(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetMenuItemAllowed(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Areas: fields, blobs, pictures, areas without a window, events, view options, page size.
Error ResetChartArea(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error OpenChartDocument(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SaveChartDocument(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error PrintChartArea(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error PrintChartAreaMerged(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetAreaChartDefaults(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetAreaChartDefaults(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error CopyChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error LoadAreaFromField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error LoadAreaFromBlob(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SaveObjectsToField(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetObjectsPicture(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error DisposeChartArea(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetDocumentBounds(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetAreaEventMask(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetEventProcedureName(ChartArea* defaultArea, int32_t& result, ChartCommandArguments& args);
Error GetLastAreaEvent(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetAreaName(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetViewOption(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetViewOption(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetAreaEditFlags(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetPageSize(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetPageSize(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Objects: creation, members, bounds, selection and geometry.
Error NewTextObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewLineObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewRectObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewOvalObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewPolygonObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewPictureObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetListMemberId(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetObjectsBounds(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SelectObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error MoveObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetObjectsSizeCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error AlignObjectsCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error CountListObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetTextSelectionCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetTextSelectionCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Attributes.
Error GetObjectsKind(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetObjectsTag(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetObjectsTag(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetTextAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetTextAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetPenAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error GetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetFillAttributesCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetPenAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error SetFillAttributesOfObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args);

// Charts made from the host's data, and what they check on the way.
Error NewChartFromFields(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewChartFromArrays(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewChartFromThreeFields(ChartArea& area, int32_t& result, ChartCommandArguments& args);
Error NewChartFromHostData(ChartArea& area, int32_t& result, ChartCommandArguments& args);
// 6 for a table that the host does not have or does not show.
Error CheckChartTable(ChartArea& area, int16_t table);
// 7 for a hidden field; a label field must be able to label a chart (33), a value field must be
// numeric or a date (34).
Error CheckChartField(ChartArea& area, bool label, int16_t table, int16_t field);
// Element i of an array of field numbers, saturated to 16 bits.
int16_t HostArrayElementAsShort(ChartArea& area, int32_t index, const HostArray& array);
Error HostArrayToChartData(ChartArea& area, const HostArray& array, ChartDataArray& out);
// Series s takes the values s * n + 1 to s * n + n, n being the category count.
Error FillSeriesFromValueArray(ChartArea& area, int32_t categoryCount, const HostArray& values,
                               std::vector<ChartSeries>& series);

// The getter or setter of one setting of a chart object, by its selector; none for another
// selector.
AreaCommand FindSettingCommand(int32_t selector);

}  // namespace zq
