#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/text/pstring.h"

namespace zq {

inline constexpr int16_t kNoChoiceList = -1;

// One end of the range of values that an object accepts.
struct EntryLimit {
  // The language's value kinds. Any other kind sets no limit.
  enum Kind : uint8_t { kReal = 1, kDate = 4, kNone = 5, kTime = 11 };

  uint8_t kind = kNone;
  double number = 0;  // a real, or a time in seconds
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;

  bool operator==(const EntryLimit&) const = default;
};

// The entry and display rules of a field or variable object: its attribute block.
struct DisplayFormatRecord {
  int16_t choiceListId = kNoChoiceList;
  bool hasChoiceList = false;
  int16_t allowedListId = kNoChoiceList;  // an entered value must be in this list
  int16_t refusedListId = kNoChoiceList;  // and must not be in this one
  bool hasScrollBar = false;
  EntryLimit maximum;
  EntryLimit minimum;
  bool enterable = true;
  Str31 defaultValue;
  Str255 entryFilter;
  std::array<uint8_t, 3> spareBytes{};  // stored bytes 3, 6 and 35, only carried along

  // Of a field object: the record is not accepted while the field is empty.
  bool IsMandatory() const { return spareBytes[2] != 0; }
  bool operator==(const DisplayFormatRecord&) const = default;
};

// Nothing here calls this: a display record is a value here, made with its defaults in place.
inline DisplayFormatRecord NewDisplayFormatRecord() { return {}; }

// Drops a record that says nothing. Fields are enterable without one, variables are not.
// Nothing here calls this: only FormObject::SetDisplayRecord, which nothing calls, would.
void DisposeDisplayFormatRecord(std::optional<DisplayFormatRecord>& record, bool ofVariable);

// The older layout keeps the default value in a 32-byte field and pads the filter to even length.
enum class DisplayRecordLayout { kFlat, kChunk };

DisplayFormatRecord ReadDisplayRecord(ByteReader& reader, DisplayRecordLayout layout);
void WriteDisplayRecord(ByteWriter& writer, const DisplayFormatRecord& record,
                        DisplayRecordLayout layout);

}  // namespace zq
