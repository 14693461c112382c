/*
 * Builds drawing objects from data the host supplies for a link, either a picture or a chart made
 * from a text table, and puts fresh text into an existing chart. PublishLinkedData fetches the
 * bytes, lets the link's kind pick the maker, attaches the link to the finished object and only
 * then hands it over to be placed. The makers return an unplaced object through out and ask for
 * the automatic place in h and v. Errors go back to the caller to be shown.
 */
#include "chartengine/editing/linked_objects_data.h"

#include <array>

#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/draw_object.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/graphics/picture.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

constexpr int32_t kNoPictureSide = 0x12000;  // 72 pixels

}  // namespace

Error MakePictureFromLinkData(ChartArea& area, int32_t& h, int32_t& v, ByteSpan picture,
                              std::unique_ptr<DrawObject>& out) {
  h = v = kAutomaticPlace;
  // The third member is minus the height and the fourth the width, so a frame 100 wide and 50 high
  // becomes {0, 0, -50, 100} times the units per pixel.
  DocRect rect{0, 0, -kNoPictureSide, kNoPictureSide};
  Bytes copy(picture.begin(), picture.end());
  if (copy.size() >= size_t(kPictureHeaderSize)) {
    const Rect frame = PictureFrame(ByteSpan(copy));
    rect = {0, 0, -frame.Height() * kDocUnitsPerPixel, frame.Width() * kDocUnitsPerPixel};
  }
  out = NewPictureObject(std::move(copy), rect, area.settings.defaultTag);
  return kNoErr;
}

Error MakeChartFromLinkText(ChartArea& area, int32_t& h, int32_t& v, ByteSpan text,
                            std::unique_ptr<DrawObject>& out) {
  h = v = kAutomaticPlace;
  const Bytes table(text.begin(), text.end());
  NewChartSource source;
  source.kind = int8_t(area.settings.defaultChartKind);
  if (const Error error =
          ImportChartTableFromText(area, &table, source.series, source.categories, source.names))
    return error;
  ChartRecord chart;
  if (const Error error = CreateChartObject(area, source, false, false, chart)) return error;
  return PlaceNewChartObject(area, std::move(chart), out);
}

Error PublishLinkedData(ChartArea& area, DrawObject*& placed, uint8_t mode,
                        const LinkRecord& link) {
  placed = nullptr;
  HostLinkData data;
  if (const Error error = HostGetLinkInfo(link.kind, link.name.View(), data)) return error;
  // The bytes are copied before the handle is disposed of, because the makers below still read
  // them.
  const Bytes bytes(data.data.Span().begin(), data.data.Span().end());
  TbxDisposeHandle(data.data);
  std::unique_ptr<DrawObject> object;
  int32_t h = 0, v = 0;
  // Holds unless one of the two kinds matches, so an unknown kind returns here with no object
  // made.
  Error error = kErrUnknownLinkFormat;
  if (link.kind == kLinkPictureKind)
    error = MakePictureFromLinkData(area, h, v, bytes, object);
  else if (link.kind == kLinkChartTextKind)
    error = MakeChartFromLinkText(area, h, v, bytes, object);
  if (error) return error;
  SetObjectLinkExtension(*object, {data.stamp, link.kind, PString<255>(link.name.View())});
  return CreateObjectAtDefaultPlace(area, mode, std::move(object), placed);
}

Error ReplaceLinkedChartData(ChartArea& area, ByteSpan text, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return kErrUnknownLinkFormat;
  const Bytes table(text.begin(), text.end());
  // Parsed into a local block first, so text that cannot be read leaves the chart untouched.
  ChartDataBlock data;
  if (const Error error =
          ImportChartTableFromText(area, &table, data.series, data.categories, data.seriesNames))
    return error;
  // Invalidated before and after the change, since the new layout may cover a different rectangle.
  InvalidateChartObject(area, object);
  if (const Error error = SetChartData(area, data, *chart)) return error;
  UpdateChartRectFromObject(area, object);
  InvalidateChartObject(area, object);
  return kNoErr;
}

std::optional<LinkRecord> AnnounceLinkFormats(ChartArea& area) {
  static constexpr std::array<uint32_t, 2> kFormats{kLinkPictureKind, kLinkChartTextKind};
  LinkRecord link;
  if (HostChooseLink(kFormats, area.id, link)) return std::nullopt;
  return link;
}

}  // namespace zq
