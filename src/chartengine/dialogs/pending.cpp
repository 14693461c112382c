#include "chartengine/dialogs/chart_dialogs.h"

// The dialogs not built yet: each is cancelled at once and changes nothing.

namespace zq {
namespace {

constexpr int16_t kCancelled = 20;

}  // namespace

void Do2DAxisValuesDialog(ChartArea&, DrawObject&, bool) {}
void Do2DAxisCategoryDialog(ChartArea&, DrawObject&) {}
void Do3DAxisValuesDialog(ChartArea&, DrawObject&) {}
void Do3DAxisCatSeriesDialog(ChartArea&, int16_t, DrawObject&) {}
void DoGridLinesDialog(ChartArea&, int16_t, DrawObject&) {}
void DoTitlesDialog(ChartArea&, int16_t, DrawObject&) {}
void DoLegendDialog(ChartArea&, DrawObject&) {}
void DoValuesDialog(ChartArea&, DrawObject&) {}
void DoTipsDialog(ChartArea&, DrawObject&) {}
bool DoChartTypeDialog(ChartArea&, bool, int8_t&) { return false; }
int16_t DoGraphCreationDialog(ChartArea&, ChartCreation&) { return kCancelled; }
void Do3DViewDialog(ChartArea&, DrawObject&) {}
void DoDepthDialog(ChartArea&, DrawObject&) {}
void DoPreferencesDialog(ChartArea&) {}
void DoAboutDialog(ChartArea&) {}

}  // namespace zq
