#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"

// The commands that need no area: colours between the interface's form and components.

namespace zq {
namespace {

constexpr int32_t kLargestComponent = 65535;
// A component keeps its high byte; read back, the byte is spread over 16 bits.
constexpr int32_t kByteToComponent = 257;

}  // namespace

int16_t MakeColour(ChartArea*, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  int32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t component = args.Long(i);
    if (component < 0 || component > kLargestComponent) return kCmdBadComponent;
    colour |= (component >> 8) << (8 * i);
  }
  result = colour;
  return 0;
}

int16_t SplitColour(ChartArea*, int32_t&, ChartCommandArguments& args) {
  const int32_t colour = args.Long(0);
  for (size_t i = 1; i <= 3; ++i) args.SetNumber(i, kNoValue);
  if (colour < 0) return kCmdNegativeColour;
  for (size_t i = 0; i < 3; ++i)
    args.SetNumber(i + 1, (colour >> (8 * i) & 0xFF) * kByteToComponent);
  return 0;
}

}  // namespace zq
