/*
 * Hands a value and its date, time and text formats to the host, copies the characters that come
 * back and disposes of the handle that held them.
 */
#include "chart/text/chart_value_text.h"

#include <string_view>

#include "platform/memory/memory.h"

namespace zq {
namespace {
constexpr size_t kLongestFormatText = 255;
}

std::optional<std::string> FormatChartValue(const ValueFormat& format,
                                            const HostFieldValue& value) {
  std::optional<std::string_view> text;
  // A missing format text stays an empty optional, not an empty string.
  if (format.text) text = std::string_view(*format.text).substr(0, kLongestFormatText);
  RawHandle handle;
  if (HostFormatValue(value, format.dateFormat, format.timeFormat, text, handle) != 0 || !handle)
    return std::nullopt;
  std::string characters(reinterpret_cast<const char*>(handle.Data()), size_t(handle.Size()));
  TbxDisposeHandle(handle);
  return characters;
}

}  // namespace zq
