#pragma once

#include <optional>
#include <string>

#include "chart/host/host_services.h"
#include "chart/objects/chart_record.h"

namespace zq {

// The text of one data value as the host formats it with the value format (its text cut at 255
// characters); none when the host reports an error.
std::optional<std::string> FormatChartValue(const ValueFormat& format, const HostFieldValue& value);

}  // namespace zq
