/*
 * Checks that each kind of double gets its own class number and that the number carries the
 * value's sign: 4 for 1.5, -4 for -1.5.
 */
#include "foundation/numbers/real_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace zq {
namespace {

TEST(RealMath, ClassifiesARealAndSignsItsClass) {
  using Limits = std::numeric_limits<double>;
  // NaN gives 1 whichever sign it has, while -0.0 gives -3.
  const std::pair<double, int16_t> cases[] = {
      {Limits::quiet_NaN(), 1},   {-Limits::quiet_NaN(), 1},     {Limits::infinity(), 2},
      {-Limits::infinity(), -2},  {0.0, 3},                      {-0.0, -3},
      {1.5, 4},                   {-1.5, -4},                    {Limits::max(), 4},
      {Limits::denorm_min(), 5},  {-Limits::denorm_min(), -5},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(ClassifyReal(value), expected) << value;
}

}  // namespace
}  // namespace zq
