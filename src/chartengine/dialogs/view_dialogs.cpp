#include <algorithm>
#include <array>
#include <cmath>

#include "chart/host/host_services.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"

// The chart type, 3D view, depth, preferences and about dialogs.

namespace zq {
namespace {

constexpr int kTypeButtons = 7;
// The kinds of the type buttons 1 to 7, and their pictures; 0 for no kind.
constexpr std::array<int8_t, kTypeButtons> k2DTypeKinds{kChartColumn, kChartPie,      kChartLine,
                                                        kChartArea,   kChartXY,       kChartCircular,
                                                        kChartPicture};
constexpr std::array<int8_t, kTypeButtons> k3DTypeKinds{kChart3DColumn, kChart3DArea,
                                                        kChart3DLine,   kChartSurface,
                                                        kChartTriangle, kChartSpike, 0};
constexpr std::array<int16_t, kTypeButtons> k2DTypePictures{14906, 14918, 14915, 14900,
                                                            14930, 14919, 14914};
constexpr std::array<int16_t, kTypeButtons - 1> k3DTypePictures{14920, 14923, 14922,
                                                                14924, 14926, 14928};

constexpr int32_t kSmallestPageSide = 73728;  // 72 pixels
constexpr int16_t kKindsMenu = 14555;

std::string TypeButton(int n) { return "type" + std::to_string(n); }

double Whole(double value) { return std::isfinite(value) ? std::trunc(value) : 0; }

int32_t ToDocLength(double shown) {
  const double units = Whole(shown) * kDocUnitsPerPixel;
  return int32_t(std::clamp(units, double(INT32_MIN), double(INT32_MAX)));
}

// A typed number goes to its ruler, a moved ruler to its number; either redraws the sample.
void ViewDialogEventProc(const ChartDialogRun& run, const HostDialogStep& step, double& angle,
                         double& elevation) {
  if (run.Hit(step, "rul@")) {
    if (run.Hit(step, "rulh")) {
      angle = run.Value("rulh");
      run.SetNumber("vHoriz", angle);
    } else {
      elevation = run.Value("rulv");
      run.SetNumber("vVert", elevation);
    }
  } else if (step.event == kDialogNumberTyped) {
    angle = Whole(run.Number("vHoriz"));
    elevation = Whole(run.Number("vVert"));
    run.SetValue("rulh", int32_t(angle));
    run.SetValue("rulv", int32_t(elevation));
  } else {
    return;
  }
  HostRedrawUserItem(run.Ref(), "us1");
}

void DepthDialogEventProc(const ChartDialogRun& run, const HostDialogStep& step, double& h,
                          double& v) {
  if (step.event != kDialogNumberTyped) return;
  h = run.Number("vHoriz");
  v = run.Number("vVert");
  HostRedrawUserItem(run.Ref(), "us1");
}

// What one run of the preferences edits: the document's size within what prints.
struct PreferencesState {
  int64_t width = 0, height = 0;
  int32_t limit = 0;
};

PreferencesState InitPreferencesState(const ChartArea& area) {
  const DocRect& document = area.settings.documentRect;
  return {int64_t(document.right) - document.left, int64_t(document.top) - document.bottom,
          GetPrintableSizeLimit(area)};
}

// A typed size is at least 72 pixels and at most what prints; a limited one is shown again.
void PreferencesEventProc(const ChartDialogRun& run, const HostDialogStep& step,
                          PreferencesState& state) {
  if (step.event != kDialogNumberTyped) return;
  const bool width = run.Hit(step, "vWidth");
  if (!width && !run.Hit(step, "vHeight")) return;
  const char* item = width ? "vWidth" : "vHeight";
  const int32_t typed = ToDocLength(run.Number(item));
  const int32_t limited =
      std::clamp(typed, kSmallestPageSide, std::max(state.limit, kSmallestPageSide));
  if (limited != typed) run.SetNumber(item, double(limited) / kDocUnitsPerPixel);
  (width ? state.width : state.height) = limited;
  HostRedrawUserItem(run.Ref(), "us1");
}

}  // namespace

bool DoChartTypeDialog(ChartArea&, bool twoDimensional, int8_t& kind) {
  const auto& kinds = twoDimensional ? k2DTypeKinds : k3DTypeKinds;
  ChartDialogRun run("ct_ChartType");
  if (!run.IsOpen()) return false;
  const std::span<const int16_t> pictures =
      twoDimensional ? std::span<const int16_t>(k2DTypePictures) : k3DTypePictures;
  for (size_t i = 0; i < pictures.size(); ++i)
    HostPutResourceData(run.Ref(), "vPict" + std::to_string(i + 1), pictures[i]);
  int choice = 0;
  for (int n = 1; n <= kTypeButtons; ++n)
    if (kinds[size_t(n - 1)] == kind && kind != 0) choice = n;
  if (kind == kChartMarkers && twoDimensional) choice = 3;
  if (choice) run.SetValue(TypeButton(choice), 1);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (!run.Hit(step, "type@")) return;
    const std::string_view hit = step.hit.View();
    if (!hit.empty() && hit.back() >= '1' && hit.back() < '1' + kTypeButtons)
      choice = hit.back() - '0';
  });
  if (!confirmed || choice < 1) return false;
  // The 3D set's seventh button has no kind: the chart keeps its own.
  const int8_t chosen = kinds[size_t(choice - 1)];
  if (chosen == 0) return false;
  kind = chosen;
  return true;
}

void Do3DViewDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || chart->Is2D()) return;
  Chart3DPart& part = std::get<Chart3DPart>(chart->part);
  ChartDialogRun run("ct_3DView");
  if (!run.IsOpen()) return;
  double angle = part.viewAngle / kFixedOne, elevation = part.elevation / kFixedOne;
  run.SetNumber("vHoriz", angle);
  run.SetValue("rulh", int32_t(angle));
  run.SetNumber("vVert", elevation);
  run.SetValue("rulv", int32_t(elevation));
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    ViewDialogEventProc(run, step, angle, elevation);
  });
  if (!confirmed) return;
  NoteDialogChange(area, object);
  const auto toFixed = [](double degrees) {
    return Fixed(std::clamp(Whole(degrees), -32767.0, 32767.0) * kFixedOne);
  };
  part.viewAngle = toFixed(angle);
  part.elevation = toFixed(elevation);
  RedrawRecomputedChart(area, object);
}

void DoDepthDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !chart->Is2D()) return;
  Chart2DPart& part = std::get<Chart2DPart>(chart->part);
  ChartDialogRun run("ct_Depth");
  if (!run.IsOpen()) return;
  double h = part.shadowH, v = part.shadowV;
  run.SetNumber("vHoriz", h);
  run.SetNumber("vVert", v);
  const bool confirmed = run.Run(
      [&](const HostDialogStep& step) { DepthDialogEventProc(run, step, h, v); });
  if (!confirmed) return;
  NoteDialogChange(area, object);
  part.shadowH = int16_t(std::clamp(Whole(h), -32768.0, 32767.0));
  part.shadowV = int16_t(std::clamp(Whole(v), -32768.0, 32767.0));
  RedrawRecomputedChart(area, object);
}

int16_t OpenHostResourceFile(ChartArea&, FilePermission permission, ResFileRef& current,
                             ResFileRef& file) {
  file = kNoResFile;
  current = TbxCurResFile();
  Str255 name;
  int16_t volume = 0;
  if (const int16_t error = HostGetResourceFileName(name, volume)) return error;
  file = TbxOpenRFPerm(name.ToString(), VolumeRef(volume), permission);
  return file == kNoResFile ? int16_t(TbxResError()) : 0;
}

void DoPreferencesDialog(ChartArea& area) {
  AreaDocumentSettings& s = area.settings;
  PreferencesState state = InitPreferencesState(area);
  ChartDialogRun run("ct_Preferences");
  if (!run.IsOpen()) return;
  run.SetValue("vAlert", s.kindChangeAlert);
  run.SetNumber("vWidth", double(state.width) / kDocUnitsPerPixel);
  run.SetNumber("vHeight", double(state.height) / kDocUnitsPerPixel);
  HostSetPopupMenu(run.Ref(), "vList", "MENU", kKindsMenu);
  run.SetValue("vList", MapChartKindToPopupItem(s.defaultChartKind));
  run.SetValue("vPrintV", !s.pagesAcrossFirst);
  run.SetValue("vPrintH", s.pagesAcrossFirst);
  const bool confirmed =
      run.Run([&](const HostDialogStep& step) { PreferencesEventProc(run, step, state); });
  if (!confirmed) return;
  const DocRect before = s.documentRect;
  const int16_t kind = MapPopupItemToChartKind(int16_t(run.Value("vList")));
  s.pagesAcrossFirst = run.Flag("vPrintH");
  s.kindChangeAlert = run.Flag("vAlert");
  s.documentRect.right = Saturated(int64_t(s.documentRect.left) + state.width);
  s.documentRect.top = Saturated(int64_t(s.documentRect.bottom) + state.height);
  // A pop-up value that names no kind leaves the kind of new charts as it was.
  if (kind != 0) s.defaultChartKind = kind;
  // The page changed: the document is modified and drawn again.
  MarkAreaModified(area);
  TbxInvalRect(DocToScreenRect(area, before));
  TbxInvalRect(DocToScreenRect(area, s.documentRect));
}

void DoAboutDialog(ChartArea&) {
  ChartDialogRun run("ct_About");
  if (run.IsOpen()) run.Run();
}

}  // namespace zq
