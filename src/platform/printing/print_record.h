#pragma once

#include <array>
#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The print record: what a document keeps of its page setup and of its last job, 120 bytes when
// stored. The page is counted in points, from the corner of its printable area; the paper
// around it may reach into negative numbers.
//
//   0  i16  version
//   2  i16  device, i16 vertical and i16 horizontal resolution, rect page     (printer information)
//  16  rect paper
//  24  i16  device, i16 page height, i16 page width, u8 port, u8 feed         (style)
//  32  i16  device, i16 vertical and i16 horizontal resolution, rect page     (as printed)
//  46  i16  row bytes, i16 band height, i16 band width, i16 device bytes, then 8 bytes kept as
//           they are                                                          (bands)
//  62  i16  first page, i16 last page, i16 copies, u8 spool kind, u8 from user, u32 idle
//           procedure (a run-time slot: zero when stored), u32 file name, i16 file volume,
//           u8 file version, u8 job extra                                     (job)
//  82  38 bytes kept as they are
//
// The words at 0 to 6, 32 to 36 and 46 to 52 and the three rectangles follow the byte order of
// the file; the other bytes are taken as they are stored, their words big-endian.

namespace zq {

inline constexpr size_t kPrintRecordSize = 120;
inline constexpr int16_t kPrintRecordVersion = 3;
inline constexpr int16_t kPrintResolution = 72;  // what the page is measured in

// The driver prints pages when the document closes (kDraft), or when the spooled file is printed.
enum class SpoolKind : uint8_t { kDraft = 0, kSpooled = 1 };

struct PrinterInfo {
  int16_t device = 0;
  int16_t verticalResolution = kPrintResolution;
  int16_t horizontalResolution = kPrintResolution;
  Rect page;

  bool operator==(const PrinterInfo&) const = default;
};

struct PrintStyle {
  int16_t device = 0;
  int16_t pageHeight = 0;
  int16_t pageWidth = 0;
  uint8_t port = 0;
  uint8_t feed = 0;

  bool operator==(const PrintStyle&) const = default;
};

struct PrintBands {
  int16_t rowBytes = 0;
  int16_t bandHeight = 0;
  int16_t bandWidth = 0;
  int16_t deviceBytes = 0;
  std::array<uint8_t, 8> kept = {};

  bool operator==(const PrintBands&) const = default;
};

struct PrintJob {
  int16_t firstPage = 1;
  int16_t lastPage = 9999;
  int16_t copies = 1;
  SpoolKind spoolKind = SpoolKind::kSpooled;
  uint8_t fromUser = 0;
  // Called while the driver works; TbxPrSetError(kPrintAborted) from it stops the job.
  std::function<void()> idleProc;
  uint32_t fileName = 0;
  int16_t fileVolume = 0;
  uint8_t fileVersion = 0;
  uint8_t jobExtra = 0;
};

struct PrintRecord {
  int16_t version = kPrintRecordVersion;
  PrinterInfo info;
  Rect paper;
  PrintStyle style;
  PrinterInfo printed;
  PrintBands bands;
  PrintJob job;
  std::array<uint8_t, 38> kept = {};
};

Bytes EncodePrintRecord(const PrintRecord& record, ByteOrder order);
// kErrBadParameter for anything but 120 bytes.
Result<PrintRecord> DecodePrintRecord(ByteSpan bytes, ByteOrder order);

}  // namespace zq
