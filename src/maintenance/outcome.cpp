#include "maintenance/outcome.h"

#include <ctime>

#include "maintenance/texts.h"

namespace zq {
namespace {

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  char text[8];
  return std::strftime(text, sizeof text, "%H:%M", &local) ? text : "";
}

}  // namespace

void RecordOutcome(StringItem operation, std::string verdict) {
  gLastOutcome = {GetIndexedString(operation).ToString(), TimeOfDay(), std::move(verdict)};
}

void RecordStop(StringItem operation) {
  RecordOutcome(operation, GetIndexedString(maintenance_text::kStoppedVerdict).ToString());
}

std::string FirstLineOf(StringItem text) {
  const std::string whole = GetIndexedString(text).ToString();
  return whole.substr(0, whole.find('\n'));
}

}  // namespace zq
