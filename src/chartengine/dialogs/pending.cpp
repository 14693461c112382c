#include "chartengine/dialogs/chart_dialogs.h"

// The dialogs not built yet: each is cancelled at once and changes nothing.

namespace zq {
namespace {

constexpr int16_t kCancelled = 20;

}  // namespace

int16_t DoGraphCreationDialog(ChartArea&, ChartCreation&) { return kCancelled; }

}  // namespace zq
