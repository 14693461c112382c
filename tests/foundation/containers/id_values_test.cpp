#include "foundation/containers/id_values.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(IdValues, AZeroValueEndsTheTableAtItsId) {
  SetIdValue(5, 1);
  SetIdValue(7, 2);
  SetIdValue(9, 3);
  SetIdValue(7, 4);
  EXPECT_EQ(LookupIdValue(7), 4);
  EXPECT_EQ(LookupIdValue(8), 0);
  SetIdValue(7, 0);
  EXPECT_EQ(LookupIdValue(5), 1);
  EXPECT_EQ(LookupIdValue(7), 0);
  EXPECT_EQ(LookupIdValue(9), 0);
  SetIdValue(3, 0);  // absent: nothing goes
  EXPECT_EQ(LookupIdValue(5), 1);

  // The table holds fifteen; a sixteenth id is not kept, but those stored still change.
  for (int32_t id = 10; id < 30; ++id) SetIdValue(id, id * 2);
  EXPECT_EQ(LookupIdValue(23), 46);
  EXPECT_EQ(LookupIdValue(24), 0);
  SetIdValue(5, 6);
  EXPECT_EQ(LookupIdValue(5), 6);
}

}  // namespace
}  // namespace zq
