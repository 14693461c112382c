#pragma once

#include <cstddef>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "platform/system/error.h"

// The area and line kinds lay their series along the categories, and each keeps in a tail of a
// fixed size whether the chart lies on its side and how its series stack. What they do alike with
// that tail stands here; each kind gives what differs as a table.

namespace zq {

struct CategoryTailKind {
  size_t tailSize = 0;  // a stored tail of another size is damaged
  Error (*initTail)(ChartArea& area, ChartRecord& chart) = nullptr;  // when none is stored
  // Reads the record's tail into the kind's fields and writes them back, which puts right what
  // the fields cannot hold.
  void (*rewriteTail)(ChartRecord& chart) = nullptr;
  void (*sizeTables)(ChartArea& area, ChartRecord& chart) = nullptr;
};

// A stored tail taken as the record's, put right and with the tables sized to the series; the
// kind's defaults when none is stored.
Error LoadCategoryTail(const CategoryTailKind& kind, ChartArea& area, const Bytes* stored,
                       ChartRecord& chart);

// The defaults that both kinds' new tails end with: the categories on their ticks (or between
// them), the data range of series that do not stack, and the category labels read upward when a
// series has more than ten values.
void SetCategoryDefaults(ChartArea& area, bool categoriesOnTicks, ChartRecord& chart);

}  // namespace zq
