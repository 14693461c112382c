#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_entry.h"
#include "chart/module/new_area.h"
#include "chart/objects/undo.h"
#include "chart/view/area_port.h"
#include "platform/files/files.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/memory.h"

// The host shows a published item elsewhere by asking for its picture: from an area that is
// open, or from a document file or a blob, which are read into an area made for the purpose and
// closed again at once.

namespace zq {
namespace {

constexpr int32_t kNoSuchItem = -1;

// The item's picture at 100 % in the result; -1 when the area holds no item of the key, nothing
// when the item lists no object that is still there or no picture could be made.
void PictureOfItem(ChartArea& area, ChartCallResult& result) {
  const PublishedItem* item = FindPublishedItem(&area, result.itemKey);
  if (!item) {
    result.value = kNoSuchItem;
    return;
  }
  ObjectList objects;
  for (const int32_t id : item->objectIds)
    if (const DrawObject* object = FindObjectById(area.objects, true, id))
      objects.push_back(DuplicateObject(*object));
  if (objects.empty()) return;
  const ScopedPort port(AreaDrawingPort(area));
  Result<Bytes> picture = MakePictureOfObjects(area, objects);
  if (!picture || picture->empty()) return;
  result.picture = TbxNewHandleFrom(*picture);
}

// The whole of a file open for reading, from its start; its position is left alone.
Result<Bytes> ReadOpenFile(FileRef file) {
  Result<int64_t> size = TbxGetEOF(file);
  if (!size) return size.GetError();
  Bytes bytes(static_cast<size_t>(*size));
  if (const Error error = TbxReadAt(file, 0, bytes)) return error;
  return bytes;
}

// A document file's or a blob's contents read into the area; false when they could not be.
bool LoadTemporaryArea(ChartArea& area, int32_t message, const PublishedPictureSource& source) {
  if (message == kChartBlobItemPicture)
    return source.blob && !LoadAreaContentsFromBlob(area, true, source.blob.Span());
  Result<Bytes> bytes = ReadOpenFile(FileRef(int16_t(source.reference)));
  if (!bytes || LoadChartDocument(area, *bytes)) return false;
  CommitUndoState(area);
  RefreshAreaLinks(area, true);
  RefreshPublishedItemsForFile(area, source.reference, {});
  return true;
}

}  // namespace

void DispatchPublishedPictureMessage(int32_t message, const PublishedPictureSource& source,
                                     ChartCallResult& result) {
  result.value = 0;
  result.picture = nullptr;
  if (message == kChartOpenAreaItemPicture) {
    ChartArea* area = FindChartArea(source.reference);
    if (area && SelectCurrentArea(area)) PictureOfItem(*area, result);
    return;
  }
  const ScopedPort port;
  ChartArea* area = NewAreaFromTemplate();
  if (!area) return;
  if (LoadTemporaryArea(*area, message, source)) PictureOfItem(*area, result);
  const std::unique_ptr<ChartArea> closed = CloseChartDocument(*area);
}

}  // namespace zq
