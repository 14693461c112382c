#pragma once

// The chart kinds, registered with the kind registry at once. Each kind adds its line to
// `RegisterChartKinds`.

namespace zq {

void RegisterChartKinds();

}  // namespace zq
