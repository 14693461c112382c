#pragma once

// The chart kinds' handlers, registered with the message dispatcher at once. Each kind adds its
// line to `RegisterChartKinds`.

namespace zq {

void RegisterChartKinds();

}  // namespace zq
