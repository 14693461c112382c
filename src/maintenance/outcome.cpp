/*
 * Composes the texts that tell how an operation ended and keeps the latest in gLastOutcome. Stops,
 * failures and cancels each build their verdict and pass through RecordOutcome, which adds the
 * operation's name and the time. The other functions return pieces of text, or the names of the
 * open segments, from which a verdict can be put together.
 */
#include "maintenance/outcome.h"

#include <ctime>

#include "foundation/text/number_format.h"
#include "foundation/text/truncate_text.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/storage_errors.h"

namespace zq {
namespace {

// Of a name in a verdict, which the main window shows on one line.
constexpr size_t kLongestNameInVerdict = 40;

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  // "09:05" takes five characters and the terminating null, so eight bytes are enough; strftime
  // returns 0 when the text does not fit, and the time is then left empty.
  char text[8];
  return std::strftime(text, sizeof text, "%H:%M", &local) ? text : "";
}

}  // namespace

void RecordOutcome(StringItem operation, std::string verdict) {
  // Replaces the outcome before it, and takes the time at this call, so it belongs at the end of
  // the operation.
  gLastOutcome = {GetIndexedString(operation).ToString(), TimeOfDay(), std::move(verdict)};
}

void RecordStop(StringItem operation) {
  RecordOutcome(operation, GetIndexedString(maintenance_text::kStoppedVerdict).ToString());
}

void RecordFailure(StringItem operation, Error error, bool nothingChanged) {
  namespace text = maintenance_text;
  std::string verdict = GetIndexedString(text::kFailedVerdict).ToString();
  // The user has been told already, by the question that was refused.
  if (error != kErrOpenRefused) verdict += DescribeErrorCode(error);
  if (nothingChanged) verdict += GetIndexedString(text::kNothingChanged).ToString();
  RecordOutcome(operation, std::move(verdict));
}

std::string IndexesLeftToBuild(Error error) {
  namespace text = maintenance_text;
  // The empty text lets a caller append the result without testing the error first.
  if (!error) return {};
  return GetIndexedString(text::kIndexesNotBuilt).ToString() + DescribeErrorCode(error) +
         GetIndexedString(text::kIndexesBuiltAtOpening).ToString();
}

void RecordCancel(StringItem operation) {
  RecordOutcome(operation, GetIndexedString(maintenance_text::kCancelledVerdict).ToString());
}

std::string CountText(int64_t count, StringItem one, StringItem many) {
  // Only exactly 1 takes the singular text; 0 takes `many`.
  return FormatCount(count) + GetIndexedString(count == 1 ? one : many).ToString();
}

std::string PathNotRememberedNote() {
  const std::string path = PathToText(TbxVolumeFolder(DataFileInUse().dataFileVolume) /
                                      TextToPath(DataFileInUse().dataFileName));
  // The length is counted in bytes of the converted path, and one that exactly fills a Str255
  // still counts as remembered.
  const bool remembered = path.size() <= Str255::kCapacity;
  return remembered ? "" : GetIndexedString(maintenance_text::kPathNotRemembered).ToString();
}

std::string NameInVerdict(std::string_view name) {
  return ShortenInMiddle(name, kLongestNameInVerdict);
}

std::string NamesInVerdict(const std::vector<std::string>& names) {
  std::string text;
  for (size_t place = 0; place < names.size(); ++place) {
    if (place > 0) {
      // With three names, place 1 gives 2 < 3 and a comma, and place 2 gives 3 < 3, which is
      // false, and the last join. Two names get only the join, and a single name gets neither.
      text += place + 1 < names.size()
                  ? std::string(", ")
                  : GetIndexedString(maintenance_text::kLastNameJoin).ToString();
    }
    text += NameInVerdict(names[place]);
  }
  return text;
}

std::vector<std::string> DataFileNames() {
  std::vector<std::string> names;
  // Without an open data file the list is empty, and NamesInVerdict makes an empty text of it.
  if (!DataFileInUse().file) return names;
  for (const Segment& segment : DataFileInUse().file->segments) {
    if (segment.IsOpen()) names.push_back(segment.name.ToString());
  }
  return names;
}

}  // namespace zq
