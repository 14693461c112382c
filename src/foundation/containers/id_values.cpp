/*
 * Holds the pairs in one vector in the order they were first stored and finds them by a linear
 * search, so ending the table at an id is one erase to the end.
 */
#include "foundation/containers/id_values.h"

#include <algorithm>
#include <vector>

namespace zq {
namespace {

constexpr size_t kMostIdValues = 15;

struct IdValue {
  int32_t id;
  int32_t value;
};

std::vector<IdValue> gIdValues;

auto FindId(int32_t id) { return std::ranges::find(gIdValues, id, &IdValue::id); }

}  // namespace

void SetIdValue(int32_t id, int32_t value) {
  const auto entry = FindId(id);
  if (value == 0) {
    // For an absent id this range is empty, and nothing goes.
    gIdValues.erase(entry, gIdValues.end());
  } else if (entry != gIdValues.end()) {
    entry->value = value;
  } else if (id != 0 && gIdValues.size() < kMostIdValues) {
    gIdValues.push_back({id, value});
  }
}

int32_t LookupIdValue(int32_t id) {
  const auto entry = FindId(id);
  return entry == gIdValues.end() ? 0 : entry->value;
}

}  // namespace zq
