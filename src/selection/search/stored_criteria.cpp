/*
 * Converts saved criteria lines in place between file and native form, going by the type each line
 * carries. SwapFieldValueEntries cuts the buffer into lines, and ConvertEntry flips the header
 * before it looks at the value.
 */
#include "selection/search/stored_criteria.h"

#include "foundation/numbers/extended_real.h"
#include "platform/resources/flip_cursor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// The extended form is wider than a double, so toward native the bytes after the double keep their
// old contents.
void ConvertReal(MutableByteSpan value, FlipDirection direction) {
  double real = 0;
  if (direction == FlipDirection::kToNative) {
    real = Extended80ToDouble(value);
    std::memcpy(value.data(), &real, sizeof real);
  } else {
    std::memcpy(&real, value.data(), sizeof real);
    std::ranges::copy(DoubleToExtended80(real), value.begin());
  }
}

void ConvertEntry(FlipCursor& entry, int defaultTable) {
  const int field = entry.Word();
  const int table = entry.Word();
  entry.Skip(2);
  const FieldType type{entry.Take(2)[0]};
  const FieldArray* fields = TableFields(table != 0 ? table : defaultTable);
  // The field and table numbers are flipped by now even if the value is left alone. A negative
  // field needs only its table to exist.
  if (!fields || (field >= 0 && !fields->Has(field))) return;

  using enum FieldType;
  if (type == kReal) ConvertReal(entry.Take(kExtendedSize), entry.Direction());
  // A date is several 16-bit words, each flipped by itself.
  if (type == kDate || type == kBoolean || type == kInteger) entry.Words(FixedWidthOf(type) / 2);
  if (type == kLongint || type == kTime) entry.Long();
}

}  // namespace

void SwapFieldValueEntries(MutableByteSpan entries, int defaultTable, FlipDirection direction) {
  FlipCursor cursor(direction, entries);
  // The division drops a partial line: of 200 bytes, two lines are converted and the last 8 stay.
  cursor.Repeat(entries.size() / kFieldValueEntrySize, [&] {
    cursor.Within(kFieldValueEntrySize,
                  [&](FlipCursor& entry) { ConvertEntry(entry, defaultTable); });
  });
}

}  // namespace zq
