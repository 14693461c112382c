#pragma once

#include <string_view>

#include "chart/chart_area.h"
#include "platform/files/files.h"

namespace zq {

// Chart document files, type 'CTDC' and creator 'ZQct'. A save writes the whole document beside
// the old file and only then takes its place, so a save that fails leaves the old file as it was.
[[nodiscard]] Error SaveChartDocumentFile(const ChartArea& area, std::string_view name,
                                          VolumeRef volume = VolumeRef::kDefault);
// Reads a document file into the area, which is changed only when the whole file was read.
[[nodiscard]] Error OpenChartDocumentFile(ChartArea& area, std::string_view name,
                                          VolumeRef volume = VolumeRef::kDefault);

}  // namespace zq
