/*
 * Ties a form area to a field of its table and carries its contents both ways.
 * LoadAreaFromItsField finds the field and records its number in the area; AutoSaveArea later
 * relies on that number and on the autoSavePending flag. A stored value is a picture, then the
 * blob, then the trailer taken from the field's former value. When the field has nothing to offer
 * a new area, LoadInitialDocument goes on to named documents and the template.
 */
#include "chart/documents/field_storage.h"

#include <algorithm>

#include "chart/documents/chart_blob.h"
#include "chart/documents/file_menu.h"
#include "chart/documents/save_question.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/clipboard.h"
#include "foundation/text/text_compare.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

// Letter case is ignored, and names of different lengths are never equal.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b,
                            [](char x, char y) { return UpperCaseChar(x) == UpperCaseChar(y); });
}

bool HoldsPictures(int16_t type) {
  return type == int16_t(HostFieldType::kPicture) || type == int16_t(HostFieldType::kBlob);
}

// What the area's save format keeps: 0 both, 1 the picture, 2 the data; another value keeps what
// the field's trailer says.
int16_t StoredFormat(const ChartArea& area, const FieldTrailer& trailer) {
  // The stored formats are tested as bits further down, so kStoredBoth covers the picture and the
  // data.
  switch (area.settings.saveFormat) {
    case 0: return kStoredBoth;
    case 1: return kStoredPicture;
    case 2: return kStoredData;
    default: return FieldTrailerFormat(trailer);
  }
}

// Takes over the handle: its bytes are copied and it is disposed of, so the caller must not use it
// again.
Bytes HandleBytes(RawHandle handle) {
  Bytes bytes(handle.Span().begin(), handle.Span().end());
  TbxDisposeHandle(handle);
  return bytes;
}

}  // namespace

int16_t FindAreaField(int16_t table, std::string_view areaName, HostFieldInfo& info) {
  // An area named Sales looks for the field Sales_, and a field named SALES_ matches as well. The
  // first match in field order wins.
  const std::string wanted = std::string(areaName) + "_";
  int16_t count = 0;
  if (HostCountFields(table, count)) return 0;
  for (int16_t field = 1; field <= count; ++field)
    if (HostGetFieldInfo(table, field, info) == kNoErr && SameName(info.name.View(), wanted))
      return field;
  // Clears what the loop's last queries left, so the caller does not take another field's details
  // for a match.
  info = {};
  return 0;
}

bool LoadAreaFromItsField(ChartArea& area) {
  if (area.tableNumber < 1) return false;
  HostFieldInfo info;
  const int16_t field = FindAreaField(area.tableNumber, area.name.View(), info);
  if (field == 0 || !HoldsPictures(info.type)) {
    // A field number below 1 makes AutoSaveArea return without storing anything.
    area.fieldNumber = -1;
    return false;
  }
  area.fieldNumber = field;
  RawHandle handle;
  // The area is already bound here, so a value that cannot be fetched still answers true and
  // LoadInitialDocument looks no further.
  if (HostGetFieldHandle(area.tableNumber, field, handle) != 0 || !handle) return true;
  const Bytes value = HandleBytes(handle);
  if (LoadAreaContentsFromBlob(area, false, value) == kNoErr) area.modified = true;
  return true;
}

namespace {

// The area's document under `name`, in a file of the default folder or kept by the host.
bool LoadAreaDocumentFile(ChartArea& area, const std::string& name) {
  if (!TbxGetFInfo(name, VolumeRef::kDefault)) return false;
  const bool title = area.displayMode != AreaDisplayMode::kPrintOnly;
  return OpenDocumentIntoArea(area, title, false, std::nullopt, VolumeRef::kDefault, name) == 0;
}

bool LoadAreaHostDocument(ChartArea& area, const std::string& name) {
  RawHandle handle;
  if (HostLoadDocument(name, handle) != 0 || !handle) return false;
  const Bytes document = HandleBytes(handle);
  const bool title = area.displayMode != AreaDisplayMode::kPrintOnly;
  return OpenDocumentIntoArea(area, title, false, ByteSpan(document), VolumeRef::kDefault, name) ==
         0;
}

}  // namespace

void LoadInitialDocument(ChartArea& area, bool first) {
  if (LoadAreaFromItsField(area)) return;
  const std::string base = std::string(area.name.View()) + "_";
  const bool host = gChart && gChart->hostDocuments;
  const bool hostFirst = host && gChart->hostDocumentFirst;
  // Both places are tried for one name before the next name. For an area named Sales, Sales_.ZCT
  // is looked for in the file folder and with the host, then Sales_ in both; hostDocumentFirst
  // only swaps the two places.
  for (const std::string& name : {base + ".ZCT", base}) {
    if (hostFirst && LoadAreaHostDocument(area, name)) return;
    if (LoadAreaDocumentFile(area, name)) return;
    if (host && !hostFirst && LoadAreaHostDocument(area, name)) return;
  }
  ChartArea* model = gChart ? gChart->templateArea : nullptr;
  if (model && model != &area && model->autoSavePending) {
    IgnoreError(CopyAreaToArea(*model, area, kCopyBoth));
  } else if (!first && area.tableNumber >= 1 && area.fieldNumber >= 1) {
    ResetAreaToNew(area);
  }
}

namespace {

// One store of the area into its field in the given format, keeping the field's trailer.
Error StoreAreaInField(ChartArea& area, int16_t format, const FieldTrailer& trailer) {
  // The blob is appended to a picture in every case, so a format without the picture starts from
  // an empty one.
  Result<Bytes> picture =
      format & kStoredPicture ? MakePictureOfObjects(area, area.objects) : NewEmptyPicture();
  if (!picture) return picture.GetError();
  Bytes value = std::move(*picture);
  if (const Error error =
          WriteBlob(area, true, format & kStoredData ? &area.objects : nullptr, value))
    return error;
  AppendFieldTrailer(trailer, value);
  const RawHandle handle = TbxNewHandleFrom(value);
  if (!handle) return kErrMemoryFull;
  HostGetDefaultTable();  // the host is asked for its default table before each store
  const Error stored = HostPutFieldHandle(area.tableNumber, area.fieldNumber, handle);
  // The handle stays ours after the host's call and is disposed of whether or not the store
  // worked.
  TbxDisposeHandle(handle);
  return stored;
}

}  // namespace

FieldTrailer ReadBlobTrailerFromField(int16_t table, int16_t field) {
  RawHandle value;
  if (HostGetFieldHandle(table, field, value) || !value) return {};
  return ReadFieldTrailer(HandleBytes(value));
}

Error AutoSaveArea(ChartArea& area) {
  if (!area.autoSavePending || area.tableNumber < 1 || area.fieldNumber < 1) return kNoErr;
  // Must be read before the first store, which replaces the value that holds it. Each later try
  // writes this same trailer again.
  const FieldTrailer trailer = ReadBlobTrailerFromField(area.tableNumber, area.fieldNumber);
  int16_t format = StoredFormat(area, trailer);
  // A failed store of both marks neither way, so picture alone and data alone can still be picked.
  // If the picture then fails too, only its bit is set and data remains.
  uint8_t failedWays = 0;
  Error error = StoreAreaInField(area, format, trailer);
  // The user picks another way among those not yet failed, until one works or none is left.
  while (error) {
    if (format == kStoredPicture) failedWays |= kSaveToPicture;
    if (format == kStoredData) failedWays |= kSaveToData;
    const uint8_t way = ShowAutoSaveError(area, failedWays);
    // Giving up, or picking a way that already failed, returns the last store's error and leaves
    // the area pending.
    if (way == 0 || (failedWays & way)) return error;
    if (way == kSaveToFile) {
      const Error saved = SaveAreaToFileAs(area, true);
      if (saved == 0) return kNoErr;  // the area's changes are in the file; the field keeps its value
      failedWays |= kSaveToFile;
      // The caller gets the field's error here, not the cancellation, because the field is what
      // was not stored.
      if (saved == kErrCancelledByUser) return error;
      continue;
    }
    format = way == kSaveToPicture ? kStoredPicture : kStoredData;
    error = StoreAreaInField(area, format, trailer);
  }
  area.autoSavePending = false;
  area.modified = false;
  return kNoErr;
}

}  // namespace zq
