/*
 * Describes three tables whose contents are computed rather than stored: each has a field list and
 * a function that fills a record from its number. Most values derive from one scattered number per
 * record, so every run yields the same data. The fill functions address fields by their position
 * in the list, counted from 1, so moving or inserting a field means renumbering the Set calls too.
 */
#include "sample_database/sample_database.h"

namespace zq {
namespace {

using enum FieldType;

// In Mac Roman.
constexpr std::array<std::string_view, 11> kNames = {"M\x9Fller",
                                                     "Lef\x8Fvre",
                                                     "Okafor",
                                                     "\x81str\x9Am",
                                                     "Nu\x96"
                                                     "ez",
                                                     "Tanaka",
                                                     "de la Cruz",
                                                     "\x83mond",
                                                     "Smith",
                                                     "Kowalski",
                                                     "Bj\xBFrnstad"};
// A hex escape swallows every hex digit after it, so a literal is split where the next letter is
// one, as before "al".
constexpr std::array<std::string_view, 7> kCities = {"Z\x9Frich",
                                                     "Lagos",
                                                     "Montr\x8E"
                                                     "al",
                                                     "Osaka",
                                                     "S\x8Bo Paulo",
                                                     "Leeds",
                                                     "Krak\x97w"};
constexpr std::array<std::string_view, 5> kGoods = {"Teapot", "Lamp", "Caf\x8E table", "Rug",
                                                    "Clock"};

// Scatters record numbers, the same way on every run.
uint32_t Scatter(int32_t record) { return uint32_t(record + 1) * 2654435761U >> 8; }

// The remainder makes any choice valid. The lists' lengths, 11, 7 and 5, share no factor, so one
// choice used on two lists does not tie their words together.
template <size_t N>
std::string Pick(const std::array<std::string_view, N>& words, uint32_t choice) {
  return std::string(words[choice % N]);
}

// Day, month, year. Days stop at 28, so the date exists in every month; years run from 1990 to
// 2020. Record 0 scatters to 10368889, which gives 14 October 1999.
FieldValue DateOf(uint32_t choice) {
  return FieldValue::Date(
      {int16_t(1 + choice % 28), int16_t(1 + choice / 28 % 12), int16_t(1990 + choice % 31)});
}

// A picture without any drawing: its size, its frame, a version and the end mark.
std::string EmptyPicture() {
  ByteWriter out(kNativeOrder);
  // The first word is the length of the whole picture, itself included: five words and three bytes
  // make 13.
  for (const int16_t word : {13, 0, 0, 32, 32}) out.I16(word);
  out.Append(Bytes{0x11, 0x01, 0xFF});
  return std::string(AsText(out.View()));
}

void FillCustomer(int32_t record, SampleRow row) {
  const uint32_t choice = Scatter(record);
  row.Set(1, FieldValue::Longint(record + 1));
  row.Set(2, FieldValue::Alpha(Pick(kNames, choice) + " " + std::to_string(choice % 1000)));
  row.Set(3, FieldValue::Alpha(Pick(kCities, choice)));
  // From -5000 to 19999.75 in quarters, which a double holds exactly.
  row.Set(4, FieldValue::Real(choice % 100000 / 4.0 - 5000));
  row.Set(5, DateOf(choice));
  row.Set(6, FieldValue::Boolean(choice % 3 != 0));
  // The subtraction is unsigned and wraps below zero; the cast to int16_t brings the sign back.
  // Remainder 3 becomes -2, and the range is -5 to 5.
  row.Set(7, FieldValue::Integer(int16_t(choice % 11 - 5)));
  row.Set(8, FieldValue::Time(choice % 86400));
  // Widened before the shift: a choice has up to 24 bits, so the result needs up to 44.
  row.Set(9, FieldValue::Int64(int64_t{choice} << 20));
  if (record % 3 != 2) row.Set(10, FieldValue::Text("Asked about a " + Pick(kGoods, choice) + "."));
  if (record % 5 == 0) row.Set(11, FieldValue::Picture(EmptyPicture()));
  // 1 to 700 equal bytes, the low byte of the record number. Record 0 gets zero bytes, so only the
  // length tells where they end.
  if (record % 8 == 0) row.Set(12, FieldValue::Blob(std::string(1 + choice % 700, char(record))));
  for (int contact = 0; contact < record % 4; ++contact) {
    SampleRow subrecord = row.AddSubrecord(13);
    // Offsets 1 to 3 into 11 names keep a record's contacts distinct from each other and from the
    // customer.
    subrecord.Set(1, FieldValue::Alpha(Pick(kNames, choice + contact + 1)));
    subrecord.Set(2, FieldValue::Text("Extension " + std::to_string(choice % 90 + contact)));
  }
}

}  // namespace

std::vector<SampleTable> StandardSampleTables(int32_t recordCount) {
  const FieldDescriptor id = SampleField("ID", kLongint, kFieldIndexed | kFieldUnique);
  const SampleTable customers{
      .name = "Customers",
      .fields = {id, SampleField("Name", kAlpha, kFieldIndexed), SampleField("City", kAlpha),
                 SampleField("Balance", kReal), SampleField("Since", kDate),
                 SampleField("Active", kBoolean), SampleField("Rating", kInteger),
                 SampleField("Best time", kTime), SampleField("Reference", kInt64),
                 SampleField("Notes", kText), SampleField("Photo", kPicture),
                 SampleField("Attachment", kBlob),
                 SampleSubtable("Contacts", {SampleField("Name", kAlpha, kFieldIndexed),
                                             SampleField("Remark", kText)})},
      .recordCount = recordCount,
      .fill = FillCustomer,
      .isDeleted = [](int32_t record) { return record % 10 == 7; }};
  // The function outlives this call, so it captures the count by value.
  const SampleTable orders{.name = "Orders",
                           .fields = {id, SampleField("Customer", kLongint, kFieldIndexed),
                                      SampleField("Date", kDate, kFieldIndexed),
                                      SampleField("Item", kAlpha), SampleField("Amount", kReal)},
                           .recordCount = 2 * recordCount,
                           .fill = [recordCount](int32_t record, SampleRow row) {
                             const uint32_t choice = Scatter(record);
                             row.Set(1, FieldValue::Longint(record + 1));
                             // Gives an ID from 1 to recordCount, which may be that of a deleted
                             // customer, such as 8.
                             row.Set(2, FieldValue::Longint(1 + choice % recordCount));
                             row.Set(3, DateOf(choice));
                             row.Set(4, FieldValue::Alpha(Pick(kGoods, choice)));
                             row.Set(5, FieldValue::Real(choice % 40000 / 100.0));
                           }};
  const SampleTable products{
      .name = "Products",
      .fields = {id, SampleField("Name", kAlpha), SampleField("Price", kReal, kFieldIndexed)},
      .recordCount = recordCount / 10,
      .fill = [](int32_t record, SampleRow row) {
        row.Set(1, FieldValue::Longint(record + 1));
        // Goods come in turn here, not scattered: record 6 is "Lamp 7".
        row.Set(2, FieldValue::Alpha(Pick(kGoods, record) + " " + std::to_string(record + 1)));
        row.Set(3, FieldValue::Real(Scatter(record) % 20000 / 100.0));
      }};
  // Customers stay first because SampleDamage strikes the first table.
  return {customers, orders, products};
}

}  // namespace zq
