#include "forms/looks/scale.h"

#include "forms/controls/indicator_format.h"
#include "foundation/numbers/real_math.h"
#include "foundation/text/number_format.h"

namespace zq {
namespace {

// Of the format selector.
constexpr int kLabelsAfter = 2;
constexpr int kLabelsBefore = 3;
constexpr int kLabelTicksBit = 16;

constexpr double kMaxTicks = 30000;
constexpr double kClosestTicks = 5;
// So that 0.3 / 0.1 counts as three steps.
constexpr double kCountSlack = 1e-9;

}  // namespace

IndicatorRecord GetIndicatorNumbers(const LookParamBlock& block) {
  if (block.indicator) return *block.indicator;
  const IndicatorValues parsed = ParseIndicatorValues(block.text);
  return {parsed.minimum, parsed.maximum,        parsed.step,
          parsed.fourth,  parsed.formatSelector, Str31(std::string_view(parsed.formatText))};
}

void ClampIndicatorValue(LookParamBlock& block, const IndicatorRecord& numbers) {
  double& value = block.indicatorValue;
  if (!block.hasIndicatorValue || !(value >= numbers.minimum)) value = numbers.minimum;
  if (value > numbers.maximum) value = numbers.maximum;
}

double ShareOfSpan(const IndicatorRecord& numbers, double value, double span) {
  if (!(numbers.maximum > numbers.minimum) || span <= 0) return 0;
  const double share = (value - numbers.minimum) * span / (numbers.maximum - numbers.minimum);
  return share > 0 ? std::min(share, span) : 0;
}

Scale::Scale(LookParamBlock& block) : numbers(GetIndicatorNumbers(block)) {
  ClampIndicatorValue(block, numbers);
  value = block.indicatorValue;
  const int selector = numbers.formatSelector;
  axis = {ReserveScaleLabelSpace(block.rect, numbers.formatSelector, numbers.formatText),
          block.rect.Width() > block.rect.Height()};
  if (selector % kLabelTicksBit == kLabelsAfter) labels = LabelSide::kAfter;
  if (selector % kLabelTicksBit == kLabelsBefore) labels = LabelSide::kBefore;
  labelTicks = selector % (2 * kLabelTicksBit) >= kLabelTicksBit;
}

std::vector<ScaleTick> Scale::Ticks(int length) const {
  if (RealsEqual(numbers.step, 0)) return {};
  const double count = (numbers.maximum - numbers.minimum) / numbers.step;
  if (!(count >= 1 && count <= kMaxTicks) || length / count < kClosestTicks) return {};
  std::vector<ScaleTick> ticks;
  for (int i = 0; i <= count + kCountSlack; ++i) {
    ticks.push_back({i * length / count, numbers.minimum + i * numbers.step});
  }
  return ticks;
}

std::string Scale::Label(const ScaleTick& tick) const {
  const std::string text(RealToText(tick.value));
  if (numbers.formatText.empty()) return text;
  return std::string(FormatNumber(text, numbers.formatText, tick.value));
}

}  // namespace zq
