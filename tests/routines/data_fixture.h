#pragma once

#include <string>
#include <vector>

#include "language/values/typed_value.h"
#include "support/engine/language_host.h"

namespace zq {

// Methods that change a user's data, on a database that the test builds. After each scenario the
// data file must verify clean.
class DataRoutineTest : public LanguageTest {
 protected:
  // "Items" (Number: an indexed longint, record + 1; Price: real, (record % 7) * 1.5; Name: alpha
  // "Item r"; Remark: text "Remark r"), with
  // "Items" the default table unless `withDefault` is false.
  void OpenItems(int32_t count, bool withDefault = true);
  static std::vector<SampleTable> FilledItems(int32_t count);

  // Runs the lines of a method without control structures, which must raise no error.
  void RunText(std::string_view text);
  // Runs them up to the first error, and gives it.
  Error RunForError(std::string_view text);

  // Writes the cache to the file and verifies it; a finding fails the test.
  void ExpectVerifiesClean();

  // The records of the table's current selection, in its order.
  static std::vector<int32_t> Selected(int table);
  static int32_t CurrentRecord(int table);

  static TypedValue LongArray(const std::vector<int32_t>& numbers);
  static TypedValue TextArray(const std::vector<std::string>& texts);
  static TypedValue RealArray(const std::vector<double>& numbers);
};

}  // namespace zq
