/*
 * Lists the fuzz targets by name, each with the function that tries an input, and finds one by its
 * name.
 */
#include "hostile/targets.h"

#include <algorithm>

#include "hostile/accounting_files.h"
#include "hostile/chart_files.h"
#include "hostile/method_texts.h"
#include "hostile/stored_forms.h"
#include "hostile/trial.h"
#include "hostile/value_codecs.h"

namespace zq::hostile {
namespace {

void TryDatabase(ByteSpan input) {
  // Made at the first input and kept for the rest of the run, since making it builds the specimens
  // anew.
  static auto* trials = new Trials;
  trials->Run(input);
}

void TryExchangeFiles(ByteSpan input) { (void)TryAccountingFiles(input); }

constexpr FuzzTarget kTargets[] = {
    {"databases", TryDatabase},     {"method_text", TryMethodText, true},
    {"forms", TryStoredForm, true}, {"charts", TryChartFiles},
    {"blobs", TryValueCodecs},      {"exchange_files", TryExchangeFiles},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

// An unknown name gives null.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
  const auto found = std::ranges::find(kTargets, name, &FuzzTarget::name);
  return found == std::end(kTargets) ? nullptr : found;
}

}  // namespace zq::hostile
