#include "forms/object_queries.h"

#include <gtest/gtest.h>

#include "forms/format/form_object.h"

namespace zq {
namespace {

// Before the head there is nothing, before null the last object, and an object that is not in the
// list has no neighbour in it.
TEST(ObjectQueries, TheObjectsBeforeAndAfterOneOfAList) {
  OwnedObjectRecords records;
  for (int i = 0; i < 3; ++i) records.push_back(NewObjectRecord(FormObjectType::kText));
  const auto outsider = NewObjectRecord(FormObjectType::kText);
  const FormObjectList list = ListOf(records);
  FormObjectRecord* const a = records[0].get();
  FormObjectRecord* const b = records[1].get();
  FormObjectRecord* const c = records[2].get();
  struct Case {
    const FormObjectRecord* object;
    FormObjectRecord* previous;
    FormObjectRecord* next;
  };
  const Case cases[] = {
      {a, nullptr, b},
      {b, a, c},
      {c, b, nullptr},
      {nullptr, c, nullptr},
      {outsider.get(), nullptr, nullptr},
  };
  int row = 0;
  for (const auto& [object, previous, next] : cases) {
    EXPECT_EQ(FindPreviousObject(list, object), previous) << row;
    EXPECT_EQ(FindNextObject(list, object), next) << row++;
  }
  EXPECT_EQ(FindPreviousObject({}, nullptr), nullptr) << "an empty list";
}

}  // namespace
}  // namespace zq
