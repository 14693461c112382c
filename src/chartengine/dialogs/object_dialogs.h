#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chart/chart_area.h"
#include "chart/host/host_call_block.h"
#include "chart/host/host_services.h"
#include "chart/objects/chart_record.h"
#include "platform/system/error.h"

// The small dialogs that ask for one attribute of drawing objects, a field, a format or a link,
// as the host's "ct_" forms. Each answers true when the user confirmed and leaves the caller's
// values alone otherwise; none changes the area.

namespace zq {

// Lengths are shown in whole pixels. A line is at most 16 pixels wide.
inline constexpr int32_t kWidestDialogLine = 16;

bool DoFontSizeDialog(ChartArea& area, int16_t& size);
bool DoLineWidthDialog(ChartArea& area, int32_t& width);
bool DoRoundCornersDialog(ChartArea& area, int32_t& corner);
// The two choices are 0 (as they are) to 3; both 0 until a radio item is hit.
bool DoAlignObjectsDialog(ChartArea& area, int16_t& horizontal, int16_t& vertical);
// The format text; lines 19 to 24 of the format list give the date formats 1 to 6, lines 25 to
// 29 the time formats 1 to 5, other lines 0 (both 0 when cancelled too).
bool DoFieldFormatDialog(ChartArea& area, int16_t& dateFormat, int16_t& timeFormat,
                         std::string& format);
bool DoChooseFieldDialog(ChartArea& area, bool picturesAllowed, int16_t& table, int16_t& field);

// What the samples of the corner and align dialogs draw.
struct CornerSample {
  int32_t pixels = 0;
};
struct AlignSample {
  int16_t horizontal = 0, vertical = 0;
};
inline CornerSample gCornerSample;
inline AlignSample gAlignSample;
void DrawCornerSample(HostDialogRef dialog, int32_t refCon, const Rect& rect,
                      HostUserItemEvent& event);
void DrawAlignSample(HostDialogRef dialog, int32_t refCon, const Rect& rect,
                     HostUserItemEvent& event);
// The two boxes of the align sample in an item of that rectangle, for each pair of choices.
std::pair<Rect, Rect> AlignSampleBoxes(const Rect& item, int16_t horizontal, int16_t vertical);

// Lists of the host's visible tables and fields, by line (from 1) and back. Fields of the
// excluded types are neither shown nor counted; -1 when the host cannot count the fields.
int16_t MapVisibleTableIndex(int32_t line);
int32_t TableToVisibleIndex(int16_t table);
int16_t MapVisibleFieldIndex(int16_t table, int32_t line, std::span<const int16_t> excludedTypes);

// A table copied to the clipboard as text: trailing line breaks dropped, line 1 the series
// names, the category column the labels. Nothing is given on an error.
[[nodiscard]] Error ImportClipboardTable(ChartArea& area, std::string_view text,
                                         int16_t categoryColumn, std::vector<ChartSeries>& series,
                                         ChartDataArray& categories, ChartDataArray& names);

// Links: the name under which to publish the selection, and a link chosen among the area's
// published items (to subscribe) or among those its objects show (to cancel one). Each gives 0
// when confirmed with one, 20 when cancelled or left empty, and the dialog check's error when
// the host runs no such dialog.
[[nodiscard]] Error DoPublishDialog(ChartArea& area, PString<31>& name);
struct LinkLists {
  std::vector<PString<31>> names;
  std::vector<uint32_t> kinds;
};
LinkLists BuildPublishedItemLists(const ChartArea& area);
LinkLists BuildObjectLinkLists(const ChartArea& area);
[[nodiscard]] Error DoChooseLinkDialog(ChartArea& area, int16_t titleItem,
                                       LinkLists (*builder)(const ChartArea&), LinkRecord& link);
// The link chooser's modes, which are also the items of its titles in the dialogs' string list.
enum LinkChooserMode : int16_t {
  kChooseSubscriptionToCancel = 1,
  kChooseItemToUnpublish = 2,
  kChooseItemForOptions = 3,
};
[[nodiscard]] Error ChooseSubscribeLink(ChartArea& area, int16_t titleItem, LinkRecord& link);
[[nodiscard]] Error ChooseLinkToCancel(ChartArea& area, int16_t titleItem, LinkRecord& link);

}  // namespace zq
