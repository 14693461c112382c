#pragma once

#include <memory>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"

// Subscribing: objects made from the data of another area's published item, as the host hands it
// over: a picture ('PICT') or a chart whose data is a tab-delimited text ('TTR ').

namespace zq {

inline constexpr Error kErrUnknownLinkFormat{21};
// The position that asks for the automatic place.
inline constexpr int32_t kAutomaticPlace = int32_t(0x83000000);

// The picture becomes a picture object over its frame at 100 % (a 72-pixel square without one).
Error MakePictureFromLinkData(ChartArea& area, int32_t& h, int32_t& v, ByteSpan picture,
                              std::unique_ptr<DrawObject>& out);
// The text's table becomes a chart of the area's default kind.
Error MakeChartFromLinkText(ChartArea& area, int32_t& h, int32_t& v, ByteSpan text,
                            std::unique_ptr<DrawObject>& out);
// Makes the object that shows the link's data, keeping the link, and places it (mode as for the
// default place); 21 for a format that is neither.
Error PublishLinkedData(ChartArea& area, DrawObject*& placed, uint8_t mode, const LinkRecord& link);
// A chart showing a 'TTR ' item takes its new table text as series, categories and names, and is
// laid out again in its object; an error leaves the chart as it was.
Error ReplaceLinkedChartData(ChartArea& area, ByteSpan text, DrawObject& object);
// The host's choice of a link among pictures and chart texts; none when the user chose none.
std::optional<LinkRecord> AnnounceLinkFormats(ChartArea& area);

}  // namespace zq
