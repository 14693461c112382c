/*
 * Answers the few host calls that the chart module needs in a program of its own. A SheetHost
 * installs Serve as the service procedure for its own lifetime; Serve picks the service by
 * selector and writes the answer into the caller's block.
 */
#include "sheet_host.h"

#include <cstdio>

#include "chart/host/host_gateway.h"
#include "chart/host/host_services.h"

namespace zq {
namespace {

constexpr int16_t kModuleVersion = 1317;
constexpr int32_t kLongVersion = 18000;

enum SheetService : int16_t {
  kFormatValue = 47,
  kCurrentWindow = 80,
  kCallerId = 91,
  kVersion = 56,
  kLongVersionService = 255,
};

void FormatValue(HostCallBlock& block) {
  char text[64] = "";
  // The type in `reference` tells which field holds the value; an unlisted type sets the error and
  // leaves `item` alone.
  switch (HostFieldType(int16_t(block.reference))) {
    case HostFieldType::kReal: std::snprintf(text, sizeof text, "%g", block.real); break;
    case HostFieldType::kInteger: std::snprintf(text, sizeof text, "%d", block.shortValue); break;
    case HostFieldType::kLongint:
    case HostFieldType::kTime: std::snprintf(text, sizeof text, "%d", block.longValue); break;
    case HostFieldType::kDate:
      std::snprintf(text, sizeof text, "%d/%d/%d", block.date[1], block.date[0], block.date[2]);
      break;
    default: block.error = -1; return;
  }
  block.item = Str255(text);
}

void Serve(int16_t selector, HostCallBlock& block) {
  // Selectors arrive negated: -56 asks for kVersion. Unlisted ones leave the block as it came.
  switch (-selector) {
    case kVersion: block.second = kModuleVersion; break;
    case kLongVersionService: block.second = kLongVersion; break;
    case kCallerId: block.reference = 1; break;
    case kCurrentWindow: block.reference = 0; break;
    case kFormatValue: FormatValue(block); break;
    default: break;
  }
}

}  // namespace

SheetHost::SheetHost() : procedure_(std::make_unique<ScopedHostServiceProcedure>(Serve)) {}
// Defined here because deleting the procedure needs its complete type, which the header only
// declares.
SheetHost::~SheetHost() = default;

}  // namespace zq
