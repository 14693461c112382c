#include "shell/reporting/log.h"

#include "foundation/files/checked_files.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/system/calendar.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

constexpr StringItem kLogFileName{8006, 1};
constexpr StringItem kLogHeading{8006, 2};
constexpr std::string_view kBlankLine = "  ";

FileRef gLogFile = FileRef::kNone;

}  // namespace

void OpenLogFile() {
  CloseLogFile();
  const Str255 name = GetIndexedString(kLogFileName);
  if (!TbxGetFInfo(name, VolumeRef::kDefault)) IgnoreError(TbxCreate(name, VolumeRef::kDefault));
  gLogFile = OpenFileReadWrite(name, VolumeRef::kDefault).ValueOr(FileRef::kNone);
  if (gLogFile != FileRef::kNone && TbxSetFPos(gLogFile, SeekMode::kFromEnd, 0)) CloseLogFile();

  const DateSeconds now = TbxGetDateTime();
  LogLine(kBlankLine);
  LogLine(kBlankLine);
  LogLine(GetIndexedString(kLogHeading).ToString() + TbxIUDateString(now, DateStyle::kLong) + " " +
          TbxIUTimeString(now, /*withSeconds=*/true));
  LogLine(kBlankLine);
}

void LogLine(std::string_view text) {
  if (gLogFile == FileRef::kNone) return;
  // A log that cannot be written must not look like a failure of the operation. A passing fault of
  // the disk is tried again, so that it does not cost the line.
  IgnoreError(WriteFileWithRetry(gLogFile, AsBytes(TbxTranslateText(Str255(text)) + "\r\n")));
}

bool IsLogOpen() { return gLogFile != FileRef::kNone; }

void CloseLogFile() {
  if (gLogFile != FileRef::kNone) IgnoreError(TbxFSClose(std::exchange(gLogFile, FileRef::kNone)));
}

}  // namespace zq
