/*
 * Draws a field value of a given type from short fixed lists, so that equal and nearly equal keys
 * turn up often. The caller's generator is advanced on each draw, so the same seed and calls give
 * the same values.
 */
#pragma once

#include <cmath>
#include <random>

#include "storage/records/field_value.h"

namespace zq::test {

// Values that often collide, differ only in case, accent or length, or lie at their type's limits.
inline FieldValue RandomValue(FieldType type, std::mt19937& random) {
  const auto pick = [&]<class T>(std::initializer_list<T> choices) {
    return choices.begin()[random() % choices.size()];
  };
  switch (type) {
    case FieldType::kAlpha:
    case FieldType::kText: {
      // Three of the five beginnings are empty, so many texts are at most three characters long
      // and often repeat.
      std::string text = pick({"", "", "", "customer", "CUSTOMER nr. "});
      for (int n = random() % 4; n > 0; --n)
        text += pick({'e', 'E', '\x8E', 's', '\xA7', '\xFF', ' '});
      return FieldValue::Of(type, text);
    }
    case FieldType::kReal:
      return FieldValue::Real(pick({-1e300, -1.5, -0.0, 0.0, 1.0, 1.0000001, 1.00005, 1e300,
                                    double(INFINITY), double(NAN)}));
    case FieldType::kDate:
      return FieldValue::Date(pick({DateRecord{}, {31, 1, 2000}, {1, 2, 2000}, {1, 1, 32767}}));
    case FieldType::kBoolean: return FieldValue::Boolean(random() % 2);
    case FieldType::kInteger: return FieldValue::Integer(pick({-32768, -32767, 0, 1, 2, 32767}));
    // Every type not named above gets a number.
    default: return {type, pick({INT32_MIN, -1, 0, 1, 256, 70000, INT32_MAX})};
  }
}

}  // namespace zq::test
